/*
 * Shows a finished report in a dialog, one page at a time, painted into an image at the current
 * zoom. Page and zoom changes first bring their number into range and then go through
 * mostrarPagina, which refreshes the label, the navigation buttons and the image together. Saving
 * asks for a path and hands it to salvarComo, which picks the writer by suffix from the same table
 * that fills the dialog's filters.
 */
#include "platform/report/JanelaVisualizacao.h"

#include "platform/report/Saidas.h"
#include "platform/ui/Dialogos.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rel {
namespace {

// Must stay in ascending order: ampliar takes the first larger level, reduzir the first smaller
// one from the end, and the two ends are the limits of setZoom.
constexpr int NiveisZoom[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

// The order matters: salvar uses the position of the chosen filter as an index into this table.
const struct
{
    const char *filtro;
    const char *sufixo;
    bool (*salvar)(const Documento &, const QString &);
} Formatos[] = {
    {"Documento PDF (*.pdf)", "pdf", SalvarPdf},
    {"Planilha Excel (*.xlsx)", "xlsx", SalvarPlanilha},
};

} // namespace

// The document is kept by value, so the caller's may go away while the window is open. The
// navigation buttons must exist before the closing mostrarPagina, which enables and disables them.
JanelaVisualizacao::JanelaVisualizacao(const Documento &documento, QWidget *pai)
    : QDialog(pai)
    , m_documento(documento)
    , m_rolagem(new QScrollArea(this))
    , m_folha(new QLabel)
    , m_rotuloPagina(new QLabel(this))
    , m_escolhaZoom(new QComboBox(this))
{
    setWindowTitle(documento.titulo);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);

    m_primeira = botao(QStringLiteral("btnPrimeira"), QStringLiteral("Primeira"));
    m_anterior = botao(QStringLiteral("btnAnterior"), QStringLiteral("Anterior"));
    m_proxima = botao(QStringLiteral("btnProxima"), QStringLiteral("Próxima"));
    m_ultima = botao(QStringLiteral("btnUltima"), QStringLiteral("Última"));
    QToolButton *reduzir = botao(QStringLiteral("btnReduzir"), QStringLiteral("Reduzir"));
    QToolButton *ampliar = botao(QStringLiteral("btnAmpliar"), QStringLiteral("Ampliar"));
    QToolButton *imprimir = botao(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    QToolButton *salvar = botao(QStringLiteral("btnSalvar"), QStringLiteral("Salvar"));
    QToolButton *fechar = botao(QStringLiteral("btnFechar"), QStringLiteral("Fechar"));

    m_escolhaZoom->setObjectName(QStringLiteral("cbZoom"));
    // The percentage goes in as item data, which lets setZoom find the entry by number and not by
    // its text.
    for (int nivel : NiveisZoom)
        m_escolhaZoom->addItem(QStringLiteral("%1%").arg(nivel), nivel);
    m_rotuloPagina->setObjectName(QStringLiteral("lblPagina"));

    auto *barra = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(m_primeira), static_cast<QWidget *>(m_anterior),
                       static_cast<QWidget *>(m_rotuloPagina), static_cast<QWidget *>(m_proxima),
                       static_cast<QWidget *>(m_ultima), static_cast<QWidget *>(reduzir),
                       static_cast<QWidget *>(m_escolhaZoom), static_cast<QWidget *>(ampliar),
                       static_cast<QWidget *>(imprimir), static_cast<QWidget *>(salvar)})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(fechar);

    m_folha->setObjectName(QStringLiteral("folha"));
    // The scroll area takes ownership of the label, which was created without a parent.
    m_rolagem->setWidget(m_folha);
    m_rolagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_rolagem->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(m_rolagem, 1);

    connect(m_primeira, &QToolButton::clicked, this, [this] { irParaPagina(0); });
    // The neighbour's number is passed unchecked; irParaPagina brings it into range.
    connect(m_anterior, &QToolButton::clicked, this, [this] { irParaPagina(m_pagina - 1); });
    connect(m_proxima, &QToolButton::clicked, this, [this] { irParaPagina(m_pagina + 1); });
    connect(m_ultima, &QToolButton::clicked, this, [this] { irParaPagina(int(m_documento.paginas.size()) - 1); });
    connect(reduzir, &QToolButton::clicked, this, &JanelaVisualizacao::reduzir);
    connect(ampliar, &QToolButton::clicked, this, &JanelaVisualizacao::ampliar);
    connect(imprimir, &QToolButton::clicked, this, &JanelaVisualizacao::imprimir);
    connect(salvar, &QToolButton::clicked, this, &JanelaVisualizacao::salvar);
    connect(fechar, &QToolButton::clicked, this, &QDialog::accept);
    // `activated` answers only to the user's choice, so the setCurrentIndex inside setZoom does
    // not call back here.
    connect(m_escolhaZoom, &QComboBox::activated, this,
            [this](int indice) { setZoom(m_escolhaZoom->itemData(indice).toInt()); });

    m_escolhaZoom->setCurrentIndex(m_escolhaZoom->findData(m_zoom));
    mostrarPagina();
}

QToolButton *JanelaVisualizacao::botao(const QString &nome, const QString &texto)
{
    auto *b = new QToolButton(this);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(texto);
    b->setAutoRaise(true);
    return b;
}

void JanelaVisualizacao::irParaPagina(int pagina)
{
    const int ultima = int(m_documento.paginas.size()) - 1;
    // With three pages, asking for page 3 gives 2, the last one. The inner max keeps the upper
    // bound at 0 for an empty document, since std::clamp needs its bounds in order.
    m_pagina = std::clamp(pagina, 0, std::max(ultima, 0));
    mostrarPagina();
}

void JanelaVisualizacao::setZoom(int percentual)
{
    // 10 becomes 25 and 1000 becomes 400.
    m_zoom = std::clamp(percentual, NiveisZoom[0], NiveisZoom[std::size(NiveisZoom) - 1]);
    const int indice = m_escolhaZoom->findData(m_zoom);
    if (indice >= 0)
        m_escolhaZoom->setCurrentIndex(indice);
    else
        m_escolhaZoom->setEditText(QStringLiteral("%1%").arg(m_zoom));
    mostrarPagina();
}

void JanelaVisualizacao::ampliar()
{
    // From 110 the next level is 125; at 400 none is larger and nothing changes.
    for (int nivel : NiveisZoom) {
        if (nivel > m_zoom)
            return setZoom(nivel);
    }
}

void JanelaVisualizacao::reduzir()
{
    // Walks down from the largest level, so 110 goes to 100 and not straight to 25.
    for (auto it = std::rbegin(NiveisZoom); it != std::rend(NiveisZoom); ++it) {
        if (*it < m_zoom)
            return setZoom(*it);
    }
}

void JanelaVisualizacao::mostrarPagina()
{
    const int total = int(m_documento.paginas.size());
    // An empty document reads "Página 0 de 0"; the comparisons below then disable all four
    // navigation buttons.
    m_rotuloPagina->setText(QStringLiteral("Página %1 de %2").arg(total ? m_pagina + 1 : 0).arg(total));
    m_primeira->setEnabled(m_pagina > 0);
    m_anterior->setEnabled(m_pagina > 0);
    m_proxima->setEnabled(m_pagina < total - 1);
    m_ultima->setEnabled(m_pagina < total - 1);
    if (!total)
        return;

    const qreal escala = m_zoom / 100.0;
    const qreal razao = devicePixelRatioF();
    // The image is sized in device pixels: a page 800 wide at 150% on a screen of ratio 2 needs
    // 2400.
    QImage imagem((m_documento.tamanho * escala * razao).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before painting starts: the painter then applies the screen ratio itself and only the
    // zoom is left to scale.
    imagem.setDevicePixelRatio(razao);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.scale(escala, escala);
    PintarPagina(pintor, m_documento, m_pagina, true);
    // The painter must let go of the image before it is converted.
    pintor.end();
    m_folha->setPixmap(QPixmap::fromImage(imagem));
    // The scroll area does not resize its widget by default, so the label has to take the size of
    // the new image itself.
    m_folha->resize(m_folha->sizeHint());
}

void JanelaVisualizacao::imprimir()
{
    ImprimirComDialogo(m_documento, this);
}

void JanelaVisualizacao::salvar()
{
    QFileDialog dialogo(this, QStringLiteral("Salvar como"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    QStringList filtros;
    for (const auto &f : Formatos)
        filtros << QString::fromUtf8(f.filtro);
    dialogo.setNameFilters(filtros);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    QString caminho = dialogo.selectedFiles().constFirst();
    const qsizetype escolhido = filtros.indexOf(dialogo.selectedNameFilter());
    // A filter that is not found gives -1, which the max turns into the first format, PDF.
    const QString sufixo = QString::fromLatin1(Formatos[std::max<qsizetype>(escolhido, 0)].sufixo);
    // With the PDF filter, "vendas.txt" becomes "vendas.txt.pdf" while "vendas.PDF" stays as it
    // is. salvarComo reads the suffix again, so it must agree with the filter by now.
    if (QFileInfo(caminho).suffix().compare(sufixo, Qt::CaseInsensitive) != 0)
        caminho += QLatin1Char('.') + sufixo;
    if (!salvarComo(caminho))
        Dialogos::MessageDlg(QStringLiteral("Não foi possível salvar o arquivo %1.").arg(caminho), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
}

bool JanelaVisualizacao::salvarComo(const QString &caminho)
{
    const QString sufixo = QFileInfo(caminho).suffix();
    for (const auto &f : Formatos) {
        if (sufixo.compare(QString::fromLatin1(f.sufixo), Qt::CaseInsensitive) == 0)
            return f.salvar(m_documento, caminho);
    }
    // An unknown suffix fails without writing anything.
    return false;
}

} // namespace rel
