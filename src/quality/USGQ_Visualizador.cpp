/*
 * Shows one document inside a dialog, converting it to PDF first when it cannot be displayed
 * directly, and lets the user print it or change the size of its panel. Abrir picks the file to
 * display and keeps its path in m_mostrado, which printing uses later. The panel sits in a holder
 * without a layout, so its size is either that of the holder or the one set by AplicarClick. The
 * holder's ajustado flag tells which of the two applies when the window is resized.
 */
#include "quality/USGQ_Visualizador.h"

#include "common/forms/VisorDocumento.h"
#include "documents/docx/ConversaoLibreOffice.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/ImpressaoArquivo.h"
#include "quality/EstruturaSGQ.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The document area's holder: it keeps the area filling it unless a size
// was applied.
class AreaDocumento : public QWidget
{
public:
    explicit AreaDocumento(QWidget *pai)
        : QWidget(pai)
    {
    }
    // The child to stretch. It is null until the dialog's constructor sets it, so an earlier
    // resize must pass it by.
    QWidget *documento = nullptr;
    // True while a size applied by the user is in force; resizing the window then leaves the
    // document alone.
    bool ajustado = false;

protected:
    void resizeEvent(QResizeEvent *evento) override
    {
        QWidget::resizeEvent(evento);
        if (documento && !ajustado)
            documento->setGeometry(rect());
    }
};

} // namespace

TFrm_SGQ_Visualizador::TFrm_SGQ_Visualizador(QWidget *owner)
    : QDialog(owner)
    , ImprimirNaImpressoraPadrao(ImprimirArquivoPadrao)
{
    setObjectName(QStringLiteral("Frm_SGQ_Visualizador"));
    setWindowTitle(QStringLiteral("SGQ - Visualizador de Documentos "));
    setWindowState(Qt::WindowMaximized);
    auto *v = new QVBoxLayout(this);
    auto *cabecalho = new QLabel(QStringLiteral("<b>Sistema de Gestão da Qualidade (SGQ) Padrão ISO</b><br/>Velq"), this);
    v->addWidget(cabecalho);

    // The holder gets no layout on purpose of its sizing rule: a layout would reset the panel's
    // geometry and undo an applied size.
    auto *area = new AreaDocumento(this);
    area->setObjectName(QStringLiteral("AreaDocumento"));
    PnDocumento = new QWidget(area);
    PnDocumento->setObjectName(QStringLiteral("PnDocumento"));
    area->documento = PnDocumento;
    auto *d = new QVBoxLayout(PnDocumento);
    d->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new QStackedWidget(PnDocumento);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    d->addWidget(WebBrowser1);
    v->addWidget(area, 1);

    PnRedimensionar = new QGroupBox(QStringLiteral("Redimensionar Tela"), this);
    PnRedimensionar->setObjectName(QStringLiteral("PnRedimensionar"));
    auto *r = new QHBoxLayout(PnRedimensionar);
    auto *modo = new QGroupBox(QStringLiteral("Redimensionamento"), PnRedimensionar);
    auto *m = new QHBoxLayout(modo);
    RgRedimensionamento = new QButtonGroup(modo);
    const QString itens[] = {QStringLiteral("Toda Tela"), QStringLiteral("Ajustar ")};
    // The position in the list becomes the button's id: 0 fills the holder, 1 uses the typed
    // sizes. AplicarClick and the handler that enables the edits both test for 1.
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(itens[i], modo);
        RgRedimensionamento->addButton(b, i);
        m->addWidget(b);
    }
    RgRedimensionamento->button(1)->setChecked(true);
    r->addWidget(modo);
    EdtBaixo = new QLineEdit(PnRedimensionar);
    EdtBaixo->setObjectName(QStringLiteral("EdtBaixo"));
    EdtDireita = new QLineEdit(PnRedimensionar);
    EdtDireita->setObjectName(QStringLiteral("EdtDireita"));
    for (QLineEdit *e : {EdtBaixo, EdtDireita}) {
        // The validator still lets an empty text or a 0 stand while typing, since both count as
        // unfinished input; AplicarClick deals with them.
        e->setValidator(new QIntValidator(1, 99999, e));
        e->setFixedWidth(70);
    }
    r->addWidget(new QLabel(QStringLiteral("Baixo"), PnRedimensionar));
    r->addWidget(EdtBaixo);
    r->addWidget(new QLabel(QStringLiteral("Direita"), PnRedimensionar));
    r->addWidget(EdtDireita);
    BtnAplicar = new QPushButton(QStringLiteral("Aplicar"), PnRedimensionar);
    BtnAplicar->setObjectName(QStringLiteral("BtnAplicar"));
    BtnVoltar = new QPushButton(QStringLiteral("Voltar"), PnRedimensionar);
    BtnVoltar->setObjectName(QStringLiteral("BtnVoltar"));
    r->addWidget(BtnAplicar);
    r->addWidget(BtnVoltar);
    r->addStretch();
    PnRedimensionar->hide();
    v->addWidget(PnRedimensionar);

    auto *rodape = new QHBoxLayout;
    for (const char *texto : {"Clique aqui com o ", "Botão Direito", "Para Imprimir ", "o Documento"})
        rodape->addWidget(new QLabel(QString::fromUtf8(texto), this));
    rodape->addStretch();
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    for (QPushButton *b : {BtnImprimir, BtnFechar}) {
        b->setAutoDefault(false);
        rodape->addWidget(b);
    }
    v->addLayout(rodape);

    Imprimir1 = new QAction(QStringLiteral("Imprimir"), this);
    Imprimir1->setObjectName(QStringLiteral("Imprimir1"));
    Redimensionar1 = new QAction(QStringLiteral("Redimensionar Tela do Documento"), this);
    Redimensionar1->setObjectName(QStringLiteral("Redimensionar1"));
    // With this policy a widget's menu is made of its own actions, so both the dialog and the
    // document stack receive them. They share the same two action objects, and one connection for
    // each serves both menus.
    for (QWidget *w : std::initializer_list<QWidget *>{this, WebBrowser1}) {
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        w->addAction(Imprimir1);
        w->addAction(Redimensionar1);
    }

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrm_SGQ_Visualizador::ImprimirClick);
    connect(Imprimir1, &QAction::triggered, this, &TFrm_SGQ_Visualizador::ImprimirClick);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Redimensionar1, &QAction::triggered, this, &TFrm_SGQ_Visualizador::RedimensionarClick);
    // The typed sizes matter only in mode 1, so the edits are disabled in the other. The signal
    // comes from clicks alone; the initial choice needs none, as the edits start enabled.
    connect(RgRedimensionamento, &QButtonGroup::idClicked, this, [this](int id) {
        EdtBaixo->setEnabled(id == 1);
        EdtDireita->setEnabled(id == 1);
    });
    connect(BtnAplicar, &QPushButton::clicked, this, &TFrm_SGQ_Visualizador::AplicarClick);
    // Going back only hides the panel; a size already applied stays.
    connect(BtnVoltar, &QPushButton::clicked, PnRedimensionar, &QWidget::hide);
}

// Displays the file itself, or a PDF made from it. If the conversion throws, the original is
// handed to the desktop instead, m_mostrado stays as it was and the result is false.
bool TFrm_SGQ_Visualizador::Abrir(const QString &arquivo)
{
    QString mostrar = arquivo;
    // PNG is tested apart, in any letter case, so that it skips the conversion even if
    // MostradoNoVisualizador does not list it.
    if (!sgq::MostradoNoVisualizador(arquivo) && QFileInfo(arquivo).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0) {
        try {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // Leaving the try block restores the cursor before the catch block runs, so the
            // message below appears without the wait cursor.
            const auto volta = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            // The PDF goes to a temporary folder owned by the dialog. It lasts as long as the
            // dialog does, which keeps m_mostrado usable for printing, and is removed with it.
            mostrar = docx::ConverterParaPdf(arquivo, m_pastaConversao.path());
        } catch (const std::exception &) {
            Dialogos::MessageDlg(QStringLiteral("Este documento não pode ser mostrado no Velquora: ele será aberto no programa "
                                                "padrão do sistema."),
                                 Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
            AreaTrabalho::Abrir(arquivo);
            return false;
        }
    }
    m_mostrado = mostrar;
    // The kind follows the file being shown, not the one asked for: a converted document ends in
    // .pdf and counts as PDF. Everything else, PNG included, is passed as JPG.
    QWidget *visor = CriarVisorDocumento(mostrar, mostrar.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? QStringLiteral("PDF")
                                                                                                               : QStringLiteral("JPG"),
                                         WebBrowser1);
    WebBrowser1->addWidget(visor);
    WebBrowser1->setCurrentWidget(visor);
    return true;
}

// The conditions run from left to right: nothing is printed without a Yes or without a file shown,
// and the error appears only when the printing function returns false. The dialog closes
// afterwards, whatever the answer.
void TFrm_SGQ_Visualizador::ImprimirClick()
{
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente Imprimir este documento?\r\rAtenção, o documento será enviado para "
                                            "a impressora padrão do windows."),
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
            == Dialogos::Sim
        && !m_mostrado.isEmpty() && !ImprimirNaImpressoraPadrao(m_mostrado))
        Dialogos::MessageDlg(QStringLiteral("Não foi possível imprimir o documento."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    reject();
}

// The edits start from the panel's present size, so applying them unchanged keeps it.
void TFrm_SGQ_Visualizador::RedimensionarClick()
{
    EdtBaixo->setText(QString::number(PnDocumento->height()));
    EdtDireita->setText(QString::number(PnDocumento->width()));
    PnRedimensionar->show();
}

void TFrm_SGQ_Visualizador::AplicarClick()
{
    // The cast holds because the constructor creates PnDocumento as a child of an AreaDocumento,
    // and it must keep that parent.
    auto *area = static_cast<AreaDocumento *>(PnDocumento->parentWidget());
    PnDocumento->hide();
    if (RgRedimensionamento->checkedId() == 1) {
        // Only whole numbers reach here; an empty edit keeps that side.
        bool okAltura = false, okLargura = false;
        const int altura = EdtBaixo->text().toInt(&okAltura);
        const int largura = EdtDireita->text().toInt(&okLargura);
        // Set before resizing, so that the holder's next resize does not stretch the panel again.
        // With 600 in Baixo and Direita empty, the height becomes 600 and the width stays.
        area->ajustado = true;
        PnDocumento->resize(okLargura && largura > 0 ? largura : PnDocumento->width(),
                            okAltura && altura > 0 ? altura : PnDocumento->height());
    } else {
        // Back to following the holder. The geometry is set at once because resizeEvent acts only
        // on the next change of size.
        area->ajustado = false;
        PnDocumento->setGeometry(area->rect());
    }
    PnDocumento->show();
}

void TFrm_SGQ_Visualizador::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F11) {
        ImprimirClick();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}
