/*
 * Shows a property's photos in a grid of frames and lets the user describe, import, watermark,
 * delete and reorder them. DefinirImovel only notes the property; TSFotosShow sizes the frames and
 * calls AtualizaFotos, which reads the store and gives each frame its photo number, or 0 for none.
 * Double clicks and focus changes arrive through eventFilter. Two check boxes that exclude each
 * other turn the double click from opening a photo into selecting it, and btnAplicarClick then
 * acts on the selected frames. Importing, watermarking and applying reload the frames afterwards.
 */
#include "properties/photos/AbaFotosImovel.h"

#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/Dialogos.h"
#include "properties/FichaImovel.h"
#include "properties/photos/LocaisFotos.h"
#include "properties/photos/MarcaDAgua.h"
#include "properties/photos/UFotos.h"
#include "properties/photos/UFrmFotos.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Twenty frames over seven columns make rows of 7, 7 and 6. DimensionarQuadrosFotos divides the
// height by three, so more than 21 frames would need another row there.
constexpr int QuantidadeQuadros = 20;
constexpr int QuantidadeColunas = 7;
// One colour per mode, shared by the check box, the apply button and the frames selected in that
// mode.
const QColor CorExcluir(Qt::red);
const QColor CorReordenar(Qt::blue);
const QString SistemaNaoPermite =
    QStringLiteral("Desculpe, a versão do seu sistema operacional não permite executar este procedimento!");

// The colour goes into the palette's WindowText, where clicarSelecao reads it back for the apply
// button.
QCheckBox *CaixaSelecao(QWidget *pai, const char *nome, const QString &texto, const QColor &cor)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    QFont f = c->font();
    f.setBold(true);
    c->setFont(f);
    QPalette p = c->palette();
    p.setColor(QPalette::WindowText, cor);
    c->setPalette(p);
    return c;
}

} // namespace

// The frames are built once; AtualizaFotos afterwards changes only what they show.
AbaFotosImovel::AbaFotosImovel(TDM &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("AbaFotos"));
    PnTotal = new QWidget(this);
    PnTotal->setObjectName(QStringLiteral("PnTotal"));
    // The columns are placed by hand, not by a layout, so the resize of this panel has to be
    // watched.
    PnTotal->installEventFilter(this);
    for (int k = 0; k < QuantidadeColunas; ++k) {
        auto *coluna = new QWidget(PnTotal);
        coluna->setObjectName(QStringLiteral("PnColuna%1").arg(k + 1));
        Colunas.append(coluna);
    }
    for (int n = 1; n <= QuantidadeQuadros; ++n) {
        Quadro q;
        q.slot = n;
        // Frames are dealt out row by row: 1 to 7 go to the seven columns in turn and 8 returns to
        // the first, since (8 - 1) % 7 = 0.
        q.Pn = new QFrame(Colunas[(n - 1) % QuantidadeColunas]);
        q.Pn->setObjectName(QStringLiteral("Pn%1").arg(n));
        q.Pn->setFrameShape(QFrame::StyledPanel);
        // Without it the panel would not be filled with the Window colour that `pintar` sets.
        q.Pn->setAutoFillBackground(true);
        auto *v = new QVBoxLayout(q.Pn);
        v->setContentsMargins(3, 3, 3, 3);
        v->setSpacing(2);
        auto *numero = new QLabel(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), q.Pn);
        numero->setAlignment(Qt::AlignCenter);
        QFont negrito = numero->font();
        negrito.setBold(true);
        numero->setFont(negrito);
        q.ImgFoto = new QLabel(QStringLiteral("Sem Foto"), q.Pn);
        q.ImgFoto->setObjectName(QStringLiteral("ImgFoto%1").arg(n));
        q.ImgFoto->setAlignment(Qt::AlignCenter);
        q.ImgFoto->setToolTip(QStringLiteral("Duplo Clique"));
        q.ImgFoto->setCursor(Qt::PointingHandCursor);
        q.ImgFoto->setMinimumSize(40, 30);
        // The picture takes whatever room the frame has. If the label's size hint counted, a large
        // photo would push the layout out of shape.
        q.ImgFoto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        q.ImgFoto->setScaledContents(true);
        // QLabel has no double-click signal, so the event is caught in eventFilter.
        q.ImgFoto->installEventFilter(this);
        q.edtFoto = new QLineEdit(q.Pn);
        q.edtFoto->setObjectName(QStringLiteral("edtFoto%1").arg(n));
        q.edtFoto->setMaxLength(255);
        q.edtFoto->installEventFilter(this);
        v->addWidget(numero);
        v->addWidget(q.ImgFoto, 1);
        v->addWidget(q.edtFoto);
        // The list is not resized after this loop, which keeps the pointers returned by quadroDe
        // valid.
        Quadros.append(q);
    }

    cbFotoExcluir = CaixaSelecao(this, "cbFotoExcluir", QStringLiteral("Selecionar fotos para excluir"), CorExcluir);
    cbFotosReordenar = CaixaSelecao(this, "cbFotosReordenar", QStringLiteral("Selecione duas fotos p/ reordenar"), CorReordenar);
    btnAplicar = BotaoImovel(this, "btnAplicar", QStringLiteral("APLICAR AGORA"));
    QFont negrito = btnAplicar->font();
    negrito.setBold(true);
    btnAplicar->setFont(negrito);
    btnAplicar->hide();
    BtnImportar = BotaoImovel(this, "BtnImportar", QStringLiteral("&Importar Fotos"));
    BtnAplicarMarca = BotaoImovel(this, "BtnAplicarMarca", QStringLiteral("Aplicar &Marca D'Água"));
    BtnPastaFotos = BotaoImovel(this, "BtnPastaFotos", QStringLiteral("Ver Pasta &Fotos"));
    PnlMarca = new QLabel(QStringLiteral("Aplicando Marca D'Água"), this);
    PnlMarca->setObjectName(QStringLiteral("PnlMarca"));
    PnlMarca->setStyleSheet(QStringLiteral("font-weight: bold; color: #800000"));
    PnlMarca->hide();

    auto *barra = new QHBoxLayout;
    barra->addWidget(BtnImportar);
    barra->addWidget(BtnAplicarMarca);
    barra->addWidget(BtnPastaFotos);
    barra->addWidget(PnlMarca);
    barra->addStretch();
    barra->addWidget(cbFotoExcluir);
    barra->addWidget(cbFotosReordenar);
    barra->addWidget(btnAplicar);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(PnTotal, 1);
    v->addLayout(barra);

    // `clicked` is not emitted by setChecked, so the code can clear these boxes without running
    // the handlers again.
    connect(cbFotoExcluir, &QCheckBox::clicked, this, &AbaFotosImovel::cbFotoExcluirClick);
    connect(cbFotosReordenar, &QCheckBox::clicked, this, &AbaFotosImovel::cbFotosReordenarClick);
    connect(btnAplicar, &QPushButton::clicked, this, &AbaFotosImovel::btnAplicarClick);
    connect(BtnImportar, &QPushButton::clicked, this, &AbaFotosImovel::BtnImportarClick);
    connect(BtnAplicarMarca, &QPushButton::clicked, this, &AbaFotosImovel::BtnAplicarMarcaClick);
    connect(BtnPastaFotos, &QPushButton::clicked, this, &AbaFotosImovel::BtnPastaFotosClick);
    LimparSelecaoFotos();
}

QString AbaFotosImovel::banco() const
{
    return LocaisFotos::Banco(m_dm);
}

QString AbaFotosImovel::PastaFotos() const
{
    return LocaisFotos::PastaUsuario(m_dm, QStringLiteral("Fotos/"));
}

// Loads nothing: the frames keep their contents until AtualizaFotos runs.
void AbaFotosImovel::DefinirImovel(int codigo, const QString &endereco)
{
    m_imovel = codigo;
    m_endereco = endereco;
}

// The words used for the property in titles and questions, such as "Importação de Fotos do "
// followed by the singular.
void AbaFotosImovel::DefinirNomes(const QString &singular, const QString &plural)
{
    m_singular = singular;
    m_plural = plural;
}

// Also leaves both selection modes, so that a double click opens photos again. The folder button
// stays visible, since it does not change the store.
void AbaFotosImovel::DefinirSomenteLeitura(bool somenteLeitura)
{
    m_somenteLeitura = somenteLeitura;
    for (QWidget *w : std::initializer_list<QWidget *>{cbFotoExcluir, cbFotosReordenar, BtnImportar, BtnAplicarMarca})
        w->setVisible(!somenteLeitura);
    if (somenteLeitura) {
        cbFotoExcluir->setChecked(false);
        cbFotosReordenar->setChecked(false);
        btnAplicar->hide();
    }
    // The same rule as in AtualizaFotos: a description can be typed only where there is a photo
    // and the tab is not read-only.
    for (Quadro &q : Quadros)
        q.edtFoto->setReadOnly(somenteLeitura || q.foto == 0);
}

// Refused where it runs too, not only hidden.
bool AbaFotosImovel::recusarSeConsulta() const
{
    // True means refuse. Besides read-only mode this covers a tab that has no property yet.
    return m_somenteLeitura || m_imovel <= 0;
}

void AbaFotosImovel::TSFotosShow()
{
    DimensionarQuadrosFotos();
    AtualizaFotos();
}

// With a panel of 700 by 600, columns are 100 wide and frames 200 high. Frame 9 sits in the second
// column at y = (8 / 7) * 200 = 200, as the integer division gives its row.
void AbaFotosImovel::DimensionarQuadrosFotos()
{
    const int largura = qRound(PnTotal->width() / double(QuantidadeColunas));
    const int altura = qRound(PnTotal->height() / 3.0);
    for (int k = 0; k < Colunas.size(); ++k)
        Colunas[k]->setGeometry(k * largura, 0, largura, PnTotal->height());
    for (Quadro &q : Quadros)
        q.Pn->setGeometry(0, ((q.slot - 1) / QuantidadeColunas) * altura, largura, altura);
}

// The colour of a selected frame depends on the mode checked at this moment, so the mode must be
// set before painting.
void AbaFotosImovel::pintar(Quadro &q)
{
    QPalette p = q.Pn->palette();
    QColor cor = palette().color(QPalette::Button);
    if (q.selecionado)
        cor = cbFotosReordenar->isChecked() ? CorReordenar : CorExcluir;
    p.setColor(QPalette::Window, cor);
    q.Pn->setPalette(p);
}

void AbaFotosImovel::LimparSelecaoFotos()
{
    for (Quadro &q : Quadros) {
        q.selecionado = false;
        pintar(q);
    }
}

// Rebuilds the frames from the store. Without a property, or when the list cannot be read, they
// all become "Sem Foto".
void AbaFotosImovel::AtualizaFotos()
{
    // Goes first because a frame may receive another photo below, and an old selection would then
    // point to the wrong one.
    LimparSelecaoFotos();
    QList<FotoArmazenada> fotos;
    QHash<int, QString> arquivos;
    if (m_imovel > 0) {
        const QString pasta = PastaFotos();
        // The folder is for the viewer and the user; numbers and descriptions
        // come from the store's own list.
        fotos_ArquivosSalvar(banco(), m_imovel, pasta, 0);
        // Photos beyond the twentieth stay in the store but get no frame.
        if (const auto lista = fotos_Listar(banco(), m_imovel))
            fotos = lista->mid(0, QuantidadeQuadros);
        // The first three characters of a file name are the photo number: a name starting with
        // "012" is filed under 12. One that does not start with a number is filed under 0.
        for (const QString &nome : QDir(pasta).entryList(QDir::Files, QDir::Name))
            arquivos.insert(nome.left(3).toInt(), QDir(pasta).filePath(nome));
    }
    for (int i = 0; i < Quadros.size(); ++i) {
        Quadro &q = Quadros[i];
        if (i < fotos.size()) {
            q.foto = fotos.at(i).numero;
            q.edtFoto->setText(fotos.at(i).descricao);
            // A photo without a file gives an empty path. The read then fails, and the frame shows
            // the photo's number instead of a picture.
            QImageReader leitor(arquivos.value(q.foto));
            leitor.setAutoTransform(true);
            // Asks the reader for a picture that fits in 320 by 240 instead of scaling afterwards:
            // 4000 by 3000 becomes 320 by 240. This keeps twenty large photos from sitting in
            // memory at full size.
            if (leitor.size().isValid())
                leitor.setScaledSize(leitor.size().scaled(QSize(320, 240), Qt::KeepAspectRatio));
            const QImage imagem = leitor.read();
            if (imagem.isNull())
                q.ImgFoto->setText(QStringLiteral("Foto %1").arg(q.foto));
            else
                q.ImgFoto->setPixmap(QPixmap::fromImage(imagem));
        } else {
            // Zero marks an empty frame; the double click, the saving of descriptions and the
            // apply step test for it.
            q.foto = 0;
            q.ImgFoto->clear();
            q.ImgFoto->setText(QStringLiteral("Sem Foto"));
            q.edtFoto->clear();
        }
        q.edtFoto->setReadOnly(m_somenteLeitura || q.foto == 0);
    }
    // Watermarking needs both a configured image and at least one listed photo.
    const bool comMarca = !LocaisFotos::Configuracao(m_dm, "CF_IMAGEMMARCADAGUA").isEmpty();
    BtnAplicarMarca->setEnabled(comMarca && !fotos.isEmpty());
}

// Runs after the click has already changed the box. If the other mode is active the click is
// undone, so the user has to leave one mode before entering the other.
void AbaFotosImovel::clicarSelecao(QCheckBox *clicada, QCheckBox *outra)
{
    if (outra->isChecked()) {
        clicada->setChecked(false);
        return;
    }
    // The apply button exists only while a mode is on, and takes that mode's colour.
    btnAplicar->setVisible(clicada->isChecked());
    QPalette p = btnAplicar->palette();
    p.setColor(QPalette::ButtonText, clicada->palette().color(QPalette::WindowText));
    btnAplicar->setPalette(p);
    // Leaving the mode drops the selection, so it cannot carry over into the other one.
    if (!clicada->isChecked())
        LimparSelecaoFotos();
}

void AbaFotosImovel::cbFotoExcluirClick()
{
    clicarSelecao(cbFotoExcluir, cbFotosReordenar);
}

void AbaFotosImovel::cbFotosReordenarClick()
{
    clicarSelecao(cbFotosReordenar, cbFotoExcluir);
}

// `slot` counts from 1, as in the frame names, while the list counts from 0.
void AbaFotosImovel::ImgFotoDblClick(int slot)
{
    Quadro &q = Quadros[slot - 1];
    // Outside the two modes a double click opens the photo and leaves the frame unselected.
    if (!cbFotoExcluir->isChecked() && !cbFotosReordenar->isChecked()) {
        q.selecionado = false;
        pintar(q);
        if (q.foto > 0)
            AbrirFotoPasta(q.foto);
        return;
    }
    if (q.foto == 0)
        return;
    // A further double click keeps the frame selected; unchecking the box clears the selection.
    q.selecionado = true;
    pintar(q);
}

void AbaFotosImovel::AbrirFotoPasta(int foto)
{
    if (m_imovel > 0)
        MostrarFotosImovel(this, m_dm, m_imovel, m_endereco, foto);
}

// In read-only mode it returns false without a message. A refusal by the store is shown to the
// user, with the store's own error when there is one.
bool AbaFotosImovel::AlterarDescricaoFoto(int imovel, int foto, const QString &descricao)
{
    if (m_somenteLeitura)
        return false;
    const QString texto = descricao.left(255);
    if (foto_AlterarDescricao(banco(), imovel, foto, texto))
        return true;
    const QString aviso = QStringLiteral("Atenção, não foi possível alterar a descrição \"%1\" da foto %2 no imóvel %3.")
                              .arg(texto)
                              .arg(foto)
                              .arg(imovel);
    // Read right after the refused call, before another store operation can replace it.
    const QString erro = armazem::UltimoErro();
    Dialogos::MessageBox(erro.isEmpty() ? aviso : aviso + QStringLiteral("\r\n\r\nMensagem: ") + erro,
                         QStringLiteral("Erro (Alteração da foto do Imóvel)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    return false;
}

// Finds the frame by its picture or its description field; null for any other object.
AbaFotosImovel::Quadro *AbaFotosImovel::quadroDe(const QObject *controle)
{
    for (Quadro &q : Quadros)
        if (q.ImgFoto == controle || q.edtFoto == controle)
            return &q;
    return nullptr;
}

// Handles three things: the panel's resize, the double click on a picture, and a description that
// was changed when its field loses focus.
bool AbaFotosImovel::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == PnTotal && evento->type() == QEvent::Resize) {
        DimensionarQuadrosFotos();
        // False lets the panel go on with its own resize handling.
        return false;
    }
    Quadro *q = quadroDe(objeto);
    if (!q)
        return QWidget::eventFilter(objeto, evento);
    if (objeto == q->ImgFoto && evento->type() == QEvent::MouseButtonDblClick) {
        ImgFotoDblClick(q->slot);
        return true;
    }
    // The text on entering the field is kept to be compared on leaving it. One variable serves all
    // frames, since only one field has the focus at a time.
    if (objeto == q->edtFoto && evento->type() == QEvent::FocusIn)
        DescricaoFotoAnterior = q->edtFoto->text();
    // Saved on leaving the field, not at each key, and only if the text differs from the one found
    // on entry. The event still goes on to the field, which needs it for its own focus handling.
    if (objeto == q->edtFoto && evento->type() == QEvent::FocusOut && q->edtFoto->text() != DescricaoFotoAnterior && q->foto > 0
        && !m_somenteLeitura && m_imovel > 0)
        AlterarDescricaoFoto(m_imovel, q->foto, q->edtFoto->text());
    return QWidget::eventFilter(objeto, evento);
}

void AbaFotosImovel::BtnImportarClick()
{
    if (recusarSeConsulta())
        return;
    TFrm_Fotos importacao(this, m_dm, m_imovel, m_endereco);
    importacao.LblTitulo->setText(QStringLiteral("Importação de Fotos do ") + m_singular);
    importacao.setWindowTitle(QStringLiteral("Velq - Importação de Fotos dos ") + m_plural);
    // The import window can report new photos while it is still open. The frames behind it are
    // then reloaded and FotosAlteradas passes the news on.
    connect(&importacao, &TFrm_Fotos::FotosImportadas, this, [this] {
        AtualizaFotos();
        emit FotosAlteradas();
    });
    importacao.exec();
}

// Allowed in read-only mode, so it checks only that there is a property. The files are written
// from the store once more before the folder is opened.
void AbaFotosImovel::BtnPastaFotosClick()
{
    if (m_imovel <= 0)
        return;
    QDir().mkpath(PastaFotos());
    fotos_ArquivosSalvar(banco(), m_imovel, PastaFotos(), 0);
    if (!AreaTrabalho::Abrir(PastaFotos()))
        Dialogos::MessageDlg(SistemaNaoPermite, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

// Each photo is marked and stored again under its own number, one at a time;
// one that cannot be marked stays as it was and is named.
void AbaFotosImovel::BtnAplicarMarcaClick()
{
    // The button's state is tested too, because it carries the conditions worked out by
    // AtualizaFotos: a configured image and at least one photo.
    if (recusarSeConsulta() || !BtnAplicarMarca->isEnabled())
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Tem certeza de que deseja aplicar marca da água em todas as fotos deste ")
                                 + m_singular + u'?',
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    TMarcaDAgua marca(m_dm.cds_configuracoes);
    marca.AplicarMarca = true;
    marca.Redimensionar = false;
    // Tried before any photo is touched. An unreadable image would otherwise fail once for each
    // photo.
    if (QImageReader(marca.CaminhoMarca).read().isNull()) {
        Dialogos::MessageDlg(QStringLiteral("Não foi possível ler a imagem da marca d'água \"%1\": nenhuma foto foi alterada.")
                                 .arg(marca.CaminhoMarca),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    // Listed again from the store instead of taken from the frames, so photos beyond the twenty
    // shown are marked as well.
    const auto fotos = fotos_Listar(banco(), m_imovel);
    if (!fotos) {
        Dialogos::MessageDlg(QStringLiteral("Não foi possível ler as fotos do imóvel: ") + armazem::UltimoErro(), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        return;
    }
    // Holds the extracted and the marked files, and is removed with its contents when the method
    // ends.
    QTemporaryDir trabalho;
    QStringList falhas;
    PnlMarca->show();
    // The loop below does not return to the event loop, so the label is painted at once.
    PnlMarca->repaint();
    {
        // Hides the label on leaving the block, even through an exception.
        const auto esconde = qScopeGuard([this] { PnlMarca->hide(); });
        for (const FotoArmazenada &f : *fotos) {
            marca.Origem = trabalho.filePath(QStringLiteral("original%1.jpg").arg(f.numero));
            marca.Destino = trabalho.filePath(QStringLiteral("marcada%1.jpg").arg(f.numero));
            // Three steps, each tried only if the one before succeeded: extract, mark, store. The
            // store is written in the last one, so a failure earlier leaves the photo untouched.
            // The description is passed along because the photo is stored anew.
            if (foto_ArquivoSalvar(banco(), m_imovel, f.numero, marca.Origem).isEmpty())
                falhas << QStringLiteral("Foto %1: %2").arg(f.numero).arg(armazem::UltimoErro());
            else if (!marca.Processar())
                falhas << QStringLiteral("Foto %1: %2").arg(f.numero).arg(marca.Motivo());
            else if (!foto_Incluir(banco(), m_imovel, f.numero, marca.Destino, f.descricao))
                falhas << QStringLiteral("Foto %1: %2").arg(f.numero).arg(armazem::UltimoErro());
        }
    }
    AtualizaFotos();
    if (!falhas.isEmpty())
        Dialogos::MessageDlg(QStringLiteral("As fotos abaixo ficaram como estavam, sem a marca d'água:\r\n")
                                 + falhas.join(QStringLiteral("\r\n")),
                             Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
}

// Carries out the checked mode on the selected frames, then leaves the mode and reloads.
void AbaFotosImovel::btnAplicarClick()
{
    if (recusarSeConsulta())
        return;
    // RegistroEmEdicao is an optional callback; when none is set the test is skipped.
    // marcarSituacaoSite updates the property's row directly, which must not happen while the same
    // record is being edited. The mode and the selection are kept, so the user can save and apply
    // again.
    if ((cbFotosReordenar->isChecked() || cbFotoExcluir->isChecked()) && RegistroEmEdicao && RegistroEmEdicao()) {
        Dialogos::MessageDlg(QStringLiteral("Grave ou cancele as alterações do imóvel antes de excluir ou reordenar fotos."),
                             Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
        return;
    }
    bool alterou = false;
    QStringList falhas;
    if (cbFotosReordenar->isChecked()) {
        // The two highest selected exchange their numbers.
        const Quadro *primeiro = nullptr;
        // Walks from the last frame to the first. With frames 3, 8 and 15 selected, the photos of
        // 15 and 8 are exchanged and 3 is left alone; with a single one nothing happens.
        for (int i = Quadros.size() - 1; i >= 0; --i) {
            const Quadro &q = Quadros[i];
            if (!q.selecionado || q.foto == 0)
                continue;
            if (!primeiro) {
                primeiro = &q;
                continue;
            }
            if (foto_AlterarSequencia(banco(), m_imovel, primeiro->foto, q.foto))
                alterou = true;
            else
                falhas << armazem::UltimoErro();
            // One exchange per click, whether or not the store accepted it.
            break;
        }
    } else if (cbFotoExcluir->isChecked()) {
        for (int i = Quadros.size() - 1; i >= 0; --i) {
            Quadro &q = Quadros[i];
            if (!q.selecionado || q.foto == 0)
                continue;
            // Photos are deleted one by one: a refusal is noted and the remaining ones are still
            // tried.
            if (foto_Apagar(banco(), m_imovel, q.foto)) {
                alterou = true;
                q.edtFoto->clear();
            } else {
                falhas << QStringLiteral("Foto %1: %2").arg(q.foto).arg(armazem::UltimoErro());
            }
        }
    }
    // A partial success counts too: one deleted photo is enough for the site to need the property
    // again.
    if (alterou) {
        marcarSituacaoSite();
        emit SituacaoSiteMarcada();
    }
    // setChecked does not run the click handlers, so the button is hidden here and AtualizaFotos
    // clears the selection.
    cbFotoExcluir->setChecked(false);
    cbFotosReordenar->setChecked(false);
    btnAplicar->hide();
    AtualizaFotos();
    // Comes after the reload, so the frames behind the message already show what is really stored.
    if (!falhas.isEmpty())
        Dialogos::MessageDlg(QStringLiteral("Não foi possível alterar as fotos:\r\n") + falhas.join(QStringLiteral("\r\n")),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

// A property published on the site must be sent again; one left out of it
// ("I", "N") or already waiting ("A") stays as it is.
void AbaFotosImovel::marcarSituacaoSite()
{
    SqlQuery q(m_dm.SQLConnect());
    // The test for null stands apart because NOT IN gives neither true nor false on a null, and
    // such rows would be passed over.
    q.setSql(QStringLiteral("UPDATE IMOVEIS SET IM_SITESITUACAO = 'A' WHERE IM_CODIGO = :CODIGO "
                            "AND (IM_SITESITUACAO IS NULL OR IM_SITESITUACAO NOT IN ('A', 'I', 'N'))"));
    q.setParam(QStringLiteral("CODIGO"), m_imovel);
    q.execSql();
}
