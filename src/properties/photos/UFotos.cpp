/*
 * Builds the window that imports up to 20 photos of one property, and the zoom window that a click
 * on a picture opens. A slot's state is the path in its EdtFoto: choosing, clearing, swapping and
 * turning work through that text, and its change signal enables the slot's buttons and
 * BtnImportar. The import sends each filled slot through TMarcaDAgua to a working JPEG and stores
 * that under the slot's number. Turning runs as a named task, so the tasks are registered before
 * the buttons exist. While an import runs BtnFechar is disabled, and reject() takes that as a
 * refusal to close.
 */
#include "properties/photos/UFotos.h"

#include "common/data/UDM.h"
#include "common/forms/Uprocessando.h"
#include "common/library/ArquivosIni.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ui/Dialogos.h"
#include "properties/FichaImovel.h"
#include "properties/photos/LocaisFotos.h"
#include "properties/photos/MarcaDAgua.h"
#include "properties/photos/RotacaoImagem.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

// Slots are numbered from 1 to this count, and the slot number is also the photo's number in the
// store; the index in Slots is one less.
constexpr int QuantidadeSlots = 20;
const QString FiltroImagens = QStringLiteral("Imagens suportadas (*.jpg *.jpeg *.png)");

// The picture of a file fitted into its box; "sem foto" when there is none.
void MostrarImagem(QLabel *caixa, const QImage &imagem)
{
    if (imagem.isNull()) {
        caixa->setPixmap({});
        caixa->setText(QStringLiteral("sem foto"));
        return;
    }
    // The picture is stretched to fill the box, so its proportions are not kept here; only the
    // thumbnail is affected, never the file.
    caixa->setPixmap(QPixmap::fromImage(imagem.scaled(caixa->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

// Applies the orientation recorded in the file, so that thumbnail, zoom and turning start from the
// same upright picture. A file that cannot be read gives a null image, which the callers test or
// show as "sem foto".
QImage LerImagem(const QString &arquivo)
{
    QImageReader leitor(arquivo);
    leitor.setAutoTransform(true);
    return leitor.read();
}

} // namespace

// ---------------------------------------------------------------- zoom

TFrm_FotosZoom::TFrm_FotosZoom(QWidget *parent, const QString &arquivo)
    : QDialog(parent)
    , Imagem(new QLabel(this))
{
    setObjectName(QStringLiteral("Frm_FotosZoom"));
    setWindowTitle(QStringLiteral("Velquora - Zoom de Fotos"));
    setFixedSize(612, 413);
    Imagem->setObjectName(QStringLiteral("Image1"));
    Imagem->setScaledContents(true);
    Imagem->setPixmap(QPixmap::fromImage(LerImagem(arquivo)));
    // A QLabel has no clicked signal, so the press is caught in eventFilter(), where it closes the
    // zoom.
    Imagem->installEventFilter(this);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Imagem);
}

bool TFrm_FotosZoom::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Imagem && evento->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- import window

TFrm_Fotos::TFrm_Fotos(QWidget *parent, TDM &dm, int imovel, const QString &endereco)
    : QDialog(parent)
    , m_dm(dm)
    , m_imovel(imovel)
{
    // The turn buttons call their tasks by name, so the names must be registered before a button
    // can be pressed.
    RegistrarTarefas();
    setObjectName(QStringLiteral("Frm_Fotos"));
    setWindowTitle(QStringLiteral("Velq - Importação de Fotos dos Imóveis"));
    LblTitulo = new QLabel(QStringLiteral("Importação de Fotos do Imóvel"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont titulo = LblTitulo->font();
    titulo.setBold(true);
    titulo.setPointSize(titulo.pointSize() + 3);
    LblTitulo->setFont(titulo);
    // Padded to four digits: property 37 shows as 0037, the same form NomeSaida() gives the file
    // names.
    LblCodigo = new QLabel(QStringLiteral("%1").arg(imovel, 4, 10, QLatin1Char('0')), this);
    LblCodigo->setObjectName(QStringLiteral("LblCodigo"));
    LblEndereco = new QLabel(endereco, this);
    LblEndereco->setObjectName(QStringLiteral("LblEndereco"));

    auto *grade = new QGridLayout;
    grade->setSpacing(4);
    for (int n = 1; n <= QuantidadeSlots; ++n) {
        Slot s;
        s.numero = n;
        auto *quadro = new QFrame(this);
        quadro->setObjectName(QStringLiteral("PnFoto%1").arg(n));
        quadro->setFrameShape(QFrame::StyledPanel);
        auto *v = new QVBoxLayout(quadro);
        v->setContentsMargins(3, 3, 3, 3);
        v->setSpacing(2);
        auto *numero = new QLabel(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), quadro);
        numero->setAlignment(Qt::AlignCenter);
        s.ImgFoto = new QLabel(QStringLiteral("sem foto"), quadro);
        s.ImgFoto->setObjectName(QStringLiteral("ImgFoto%1").arg(n));
        s.ImgFoto->setFixedSize(118, 84);
        s.ImgFoto->setAlignment(Qt::AlignCenter);
        s.ImgFoto->setFrameShape(QFrame::Box);
        s.ImgFoto->setCursor(Qt::PointingHandCursor);
        s.ImgFoto->installEventFilter(this);
        s.EdtFoto = new QLineEdit(quadro);
        s.EdtFoto->setObjectName(QStringLiteral("EdtFoto%1").arg(n));
        // Disabled because the path is set by code alone: typing here would change the slot
        // without loading its picture.
        s.EdtFoto->setEnabled(false);
        s.edt = new QLineEdit(quadro);
        s.edt->setObjectName(QStringLiteral("edt%1").arg(n));
        s.edt->setPlaceholderText(QStringLiteral("Nome"));
        s.edt->setMaxLength(255);
        auto *botoes = new QHBoxLayout;
        botoes->setSpacing(1);
        const auto botao = [&](const QString &nome, const QString &texto, const QString &dica) {
            QPushButton *b = BotaoImovel(quadro, nome.toLatin1().constData(), texto, dica);
            b->setFixedWidth(22);
            botoes->addWidget(b);
            return b;
        };
        s.BtnFoto = botao(n == 1 ? QStringLiteral("BtnFoto01") : QStringLiteral("BtnFoto%1").arg(n), QStringLiteral("..."),
                          QStringLiteral("Carrega foto"));
        s.BtnLimpa = botao(QStringLiteral("BtnLimpa%1").arg(n), QStringLiteral("X"), QStringLiteral("Exclui foto da seleção"));
        // Slot 1 is the target of the swap and gets no such button, which is why later uses of
        // BtnTroca test the pointer first.
        if (n > 1)
            s.BtnTroca = botao(QStringLiteral("BtnTroca%1").arg(n), QStringLiteral("1ª"),
                               QStringLiteral("Coloca esta foto como sendo a primeira"));
        // Each slot takes two consecutive numbers: slot 3 has SpeedButton5 for anticlockwise and
        // SpeedButton6 for clockwise.
        s.BtnGirarAntiHorario = botao(QStringLiteral("SpeedButton%1").arg(2 * n - 1), QStringLiteral("↺"),
                                      QStringLiteral("Virar Imagem 90º Anti-Horário"));
        s.BtnGirarHorario =
            botao(QStringLiteral("SpeedButton%1").arg(2 * n), QStringLiteral("↻"), QStringLiteral("Virar Imagem 90º Horário"));
        botoes->addStretch();
        s.BtnLimpa->setEnabled(false);
        if (s.BtnTroca)
            s.BtnTroca->setEnabled(false);
        v->addWidget(numero);
        v->addWidget(s.ImgFoto, 0, Qt::AlignHCenter);
        v->addWidget(s.EdtFoto);
        v->addWidget(s.edt);
        v->addLayout(botoes);
        // Ten slots to a row: slot 10 goes to row 0, column 9, and slot 11 to row 1, column 0.
        grade->addWidget(quadro, (n - 1) / 10, (n - 1) % 10);
        Slots.append(s);
    }

    GrpImportar = new QGroupBox(QStringLiteral("Ao Importar"), this);
    GrpImportar->setObjectName(QStringLiteral("GrpImportar"));
    CBMarcaDagua = new QCheckBox(QStringLiteral("&Aplicar Marca D'Água"), GrpImportar);
    CBMarcaDagua->setObjectName(QStringLiteral("CBMarcaDagua"));
    CBRedimensionar = new QCheckBox(QStringLiteral("&Redimensionar"), GrpImportar);
    CBRedimensionar->setObjectName(QStringLiteral("CBRedimensionar"));
    auto *opcoes = new QHBoxLayout(GrpImportar);
    opcoes->addWidget(CBMarcaDagua);
    opcoes->addWidget(CBRedimensionar);
    BtnImportar = BotaoImovel(this, "BtnImportar", QStringLiteral("&Importar"));
    BtnImportar->setEnabled(false);
    BtnCarregar = BotaoImovel(this, "BtnCarregar", QStringLiteral("&Carregar Várias"));
    BtnFechar = BotaoImovel(this, "BtnFechar", QStringLiteral("&Cancelar"), QStringLiteral("Fechar a janela corrente"));
    PnlStatus = new QLabel(QStringLiteral("Aguarde, processando..."), this);
    PnlStatus->setObjectName(QStringLiteral("PnlStatus"));
    PnlStatus->setStyleSheet(QStringLiteral("font-weight: bold; color: #800000"));
    PnlStatus->hide();

    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(LblTitulo);
    cabecalho->addSpacing(20);
    cabecalho->addWidget(LblCodigo);
    cabecalho->addWidget(LblEndereco, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(GrpImportar);
    rodape->addWidget(PnlStatus);
    rodape->addStretch();
    rodape->addWidget(BtnCarregar);
    rodape->addWidget(BtnImportar);
    rodape->addWidget(BtnFechar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(cabecalho);
    v->addLayout(grade);
    v->addLayout(rodape);

    // Connected only after all slots are appended. The handlers keep the index and look the slot
    // up at the click, so they do not depend on the address of a list element or of the loop
    // variable.
    for (Slot &s : Slots) {
        const int i = s.numero - 1;
        connect(s.BtnFoto, &QPushButton::clicked, this, [this, i] { BtnFotoClick(Slots[i]); });
        connect(s.BtnLimpa, &QPushButton::clicked, this, [this, i] { BtnLimpaClick(Slots[i]); });
        if (s.BtnTroca)
            connect(s.BtnTroca, &QPushButton::clicked, this, [this, i] { BtnTrocaClick(Slots[i]); });
        // The path field and the picture box are all the task receives; it finds this window again
        // from the path field.
        connect(s.BtnGirarAntiHorario, &QPushButton::clicked, this, [this, i] {
            TFrm_processando::ExecutarTarefa(this, QStringLiteral("GIRAR_IMAGEM"), Slots[i].EdtFoto, Slots[i].ImgFoto);
        });
        connect(s.BtnGirarHorario, &QPushButton::clicked, this, [this, i] {
            TFrm_processando::ExecutarTarefa(this, QStringLiteral("GIRAR_IMAGEM_HORARIO"), Slots[i].EdtFoto, Slots[i].ImgFoto);
        });
        // The one place that follows a slot's path. Code that sets the text need not touch the
        // buttons itself; a slot without a path can be neither cleared nor moved to first place.
        connect(s.EdtFoto, &QLineEdit::textChanged, this, [this, i](const QString &texto) {
            Slots[i].BtnLimpa->setEnabled(!texto.isEmpty());
            if (Slots[i].BtnTroca)
                Slots[i].BtnTroca->setEnabled(!texto.isEmpty());
            AtualizarBotaoImportar();
        });
    }
    connect(BtnCarregar, &QPushButton::clicked, this, &TFrm_Fotos::BtnCarregarClick);
    connect(BtnImportar, &QPushButton::clicked, this, &TFrm_Fotos::BtnImportarClick);
    connect(BtnFechar, &QPushButton::clicked, this, &TFrm_Fotos::BtnFecharClick);

    // The click handlers reach the file dialogs through these two members. An empty result means
    // the user cancelled, and the slots then stay as they were.
    EscolherArquivo = [this](const QString &pasta) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Carrega foto"), pasta, FiltroImagens);
    };
    EscolherArquivos = [this](const QString &pasta) {
        return QFileDialog::getOpenFileNames(this, QStringLiteral("Carrega fotos"), pasta, FiltroImagens);
    };

    // The options as the settings give them; with the group hidden they still
    // drive the import.
    CBMarcaDagua->setChecked(configuracao("CF_FOTOSMARCADAGUA") == QLatin1String("S"));
    CBRedimensionar->setChecked(configuracao("CF_FOTOSREDIMENSIONAR") == QLatin1String("S"));
    const bool opcoesVisiveis = configuracao("CF_FOTOSOPCOES") == QLatin1String("S");
    GrpImportar->setVisible(opcoesVisiveis);
    // Without a mark picture in the settings the user cannot ask for one. With the group hidden
    // the tick stays as the settings gave it, and the import then warns that the mark was not
    // applied.
    if (opcoesVisiveis && configuracao("CF_IMAGEMMARCADAGUA").isEmpty()) {
        CBMarcaDagua->setEnabled(false);
        CBMarcaDagua->setChecked(false);
    }
}

QString TFrm_Fotos::configuracao(const char *coluna) const
{
    return LocaisFotos::Configuracao(m_dm, coluna);
}

// The first photo has no suffix and the others count from 1: property 37 gives "FOTO0037.jpg" for
// slot 1 and "FOTO0037 (2).jpg" for slot 3.
QString TFrm_Fotos::NomeSaida(int imovel, int slot)
{
    const QString codigo = QStringLiteral("%1").arg(imovel, 4, 10, QLatin1Char('0'));
    return slot == 1 ? QStringLiteral("FOTO%1.jpg").arg(codigo) : QStringLiteral("FOTO%1 (%2).jpg").arg(codigo).arg(slot - 1);
}

QString TFrm_Fotos::PastaFotos() const
{
    return LocaisFotos::PastaUsuario(m_dm, QStringLiteral("Fotos/"));
}

QString TFrm_Fotos::PastaGiradas() const
{
    return LocaisFotos::PastaUsuario(m_dm, QStringLiteral("FotosGiradas/"));
}

// Reads back the folder lembrarPasta() saved; the program's own folder is passed as the default.
// Both must use the same section and key names.
QString TFrm_Fotos::pastaDialogo() const
{
    return LerIniPersonalizado(QStringLiteral("CONFIGURACAO"), QStringLiteral("FOTOSIMPORTACAO"), QStringLiteral("Caminho"),
                               QCoreApplication::applicationDirPath());
}

void TFrm_Fotos::lembrarPasta(const QString &arquivo)
{
    // The call needs a variable for its last argument; nothing here reads it afterwards.
    QString valor;
    LerGravarIniPersonalizado(QStringLiteral("CONFIGURACAO"), QStringLiteral("GRAVA"), QStringLiteral("FOTOSIMPORTACAO"),
                              QStringLiteral("Caminho"), QFileInfo(arquivo).absolutePath(), valor);
}

// Every load, clear and swap passes through here, which keeps the picture and the path together.
// An empty path clears the slot. A file that cannot be read shows "sem foto" but keeps its path,
// so the slot still counts as filled and the import lists it among the failures.
void TFrm_Fotos::CarregarFoto(Slot &s, const QString &arquivo)
{
    MostrarImagem(s.ImgFoto, arquivo.isEmpty() ? QImage() : LerImagem(arquivo));
    s.EdtFoto->setText(arquivo);
}

void TFrm_Fotos::BtnFotoClick(Slot &s)
{
    const QString arquivo = EscolherArquivo(pastaDialogo());
    if (arquivo.isEmpty())
        return;
    lembrarPasta(arquivo);
    CarregarFoto(s, arquivo);
}

void TFrm_Fotos::BtnLimpaClick(Slot &s)
{
    CarregarFoto(s, QString());
}

void TFrm_Fotos::BtnTrocaClick(Slot &s)
{
    // Kept before slot 1 is overwritten. With a.jpg in slot 1 and d.jpg in slot 4, the button of
    // slot 4 leaves d.jpg first and a.jpg fourth; if slot 1 was empty, slot 4 ends up empty.
    const QString primeiro = Slots[0].EdtFoto->text();
    CarregarFoto(Slots[0], s.EdtFoto->text());
    CarregarFoto(s, primeiro);
}

void TFrm_Fotos::BtnCarregarClick()
{
    const QStringList arquivos = EscolherArquivos(pastaDialogo());
    if (arquivos.isEmpty())
        return;
    lembrarPasta(arquivos.first());
    // Fills from slot 1 on, replacing what is there. Three files change slots 1 to 3 and leave the
    // rest alone; of 25 files the last five are not loaded.
    for (int i = 0; i < std::min<int>(QuantidadeSlots, int(arquivos.size())); ++i)
        CarregarFoto(Slots[i], arquivos.at(i));
}

// The enabled state doubles as the answer to "is any photo chosen": BtnFecharClick() and
// BtnImportarClick() both read it, so it must follow the paths exactly.
void TFrm_Fotos::AtualizarBotaoImportar()
{
    BtnImportar->setEnabled(std::any_of(Slots.cbegin(), Slots.cend(), [](const Slot &s) { return !s.EdtFoto->text().isEmpty(); }));
}

void TFrm_Fotos::ZoomFoto(const Slot &s)
{
    if (s.EdtFoto->text().isEmpty())
        return;
    TFrm_FotosZoom zoom(this, s.EdtFoto->text());
    zoom.exec();
}

// Gives a pointer into Slots, or null for a control of no slot. It stays valid because the list
// does not change after the constructor.
TFrm_Fotos::Slot *TFrm_Fotos::slotDe(const QObject *controle)
{
    for (Slot &s : Slots)
        if (s.ImgFoto == controle || s.EdtFoto == controle)
            return &s;
    return nullptr;
}

bool TFrm_Fotos::eventFilter(QObject *objeto, QEvent *evento)
{
    // The slot is searched only for a mouse press, as the filter sees every event of the picture
    // boxes. A press on an empty slot is consumed too, but ZoomFoto() then opens nothing.
    if (evento->type() == QEvent::MouseButtonPress)
        if (const Slot *s = slotDe(objeto)) {
            ZoomFoto(*s);
            return true;
        }
    return QDialog::eventFilter(objeto, evento);
}

void TFrm_Fotos::BtnFecharClick()
{
    // The question is asked only when a chosen photo would be lost; an empty window closes at
    // once.
    if (BtnImportar->isEnabled()
        && Dialogos::MessageDlg(QStringLiteral("Deseja realmente cancelar a importação das fotos selecionadas?"),
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
               != Dialogos::Sim)
        return;
    // The base version is called on purpose: this class's reject() calls BtnFecharClick(), so
    // going through it would recurse without end.
    QDialog::reject();
}

// Escape and the window's close button arrive here, so they ask the same question as BtnFechar.
// During an import that button is disabled and the window stays open.
void TFrm_Fotos::reject()
{
    if (BtnFechar->isEnabled())
        BtnFecharClick();
}

// ---------------------------------------------------------------- rotation

void TFrm_Fotos::RegistrarTarefas()
{
    // Makes one task per direction. The task keeps no window pointer but finds the window from the
    // control it is given, so a registration made by one window also serves the next. An empty
    // result means there is no error to report.
    const auto tarefa = [](bool horario) {
        return [horario](QWidget *controle, QWidget *imagem) -> QString {
            auto *janela = controle ? qobject_cast<TFrm_Fotos *>(controle->window()) : nullptr;
            if (!janela)
                return {};
            auto *caminho = qobject_cast<QLineEdit *>(controle);
            auto *caixa = qobject_cast<QLabel *>(imagem);
            return horario ? janela->GirarFotoHorario(caminho, caixa) : janela->GirarFotoAntiHorario(caminho, caixa);
        };
    };
    TarefasProcessando::Registrar(QStringLiteral("GIRAR_IMAGEM"), tarefa(false));
    TarefasProcessando::Registrar(QStringLiteral("GIRAR_IMAGEM_HORARIO"), tarefa(true));
}

QString TFrm_Fotos::GirarFotoAntiHorario(QLineEdit *caminho, QLabel *imagem)
{
    return girar(caminho, imagem, false);
}

QString TFrm_Fotos::GirarFotoHorario(QLineEdit *caminho, QLabel *imagem)
{
    return girar(caminho, imagem, true);
}

// The turned picture is kept in the user's own folder, named after the
// picture box, and the slot then imports it.
QString TFrm_Fotos::girar(QLineEdit *caminho, QLabel *imagem, bool horario)
{
    // Nothing to turn is not an error, so the result is empty, as it is after a successful turn;
    // any other text is the message for the user.
    if (!caminho || !imagem || caminho->text().isEmpty())
        return {};
    const QImage origem = LerImagem(caminho->text());
    if (origem.isNull())
        return QStringLiteral("Não foi possível ler a imagem %1.").arg(caminho->text());
    const QImage girada = horario ? RotacionarHorario(origem) : RotacionarAntiHorario(origem);
    // Named after the picture box; a name another slot took over (by "1ª")
    // is not written over.
    QString destino = PastaGiradas() + imagem->objectName() + QStringLiteral(".jpg");
    // For example, slot 3 is turned into "ImgFoto3.jpg" and then moved to slot 1. When slot 3 is
    // turned again with another picture, slot 1 still holds that name, so the new file becomes
    // "ImgFoto3 (2).jpg". The slot's own current file does not count and is replaced.
    for (int n = 2; std::any_of(Slots.cbegin(), Slots.cend(),
                                [&](const Slot &s) { return s.EdtFoto != caminho && s.EdtFoto->text() == destino; });
         ++n)
        destino = PastaGiradas() + imagem->objectName() + QStringLiteral(" (%1).jpg").arg(n);
    QDir().mkpath(PastaGiradas());
    // On a second turn the source and the target are the same file. The source is already in
    // memory by now, and QSaveFile replaces the old file only at commit(), so a failed write
    // leaves the slot's picture intact.
    QSaveFile arquivo(destino);
    QImageWriter escritor(&arquivo, "jpg");
    escritor.setQuality(95);
    if (!arquivo.open(QIODevice::WriteOnly) || !escritor.write(girada.convertToFormat(QImage::Format_RGB32)) || !arquivo.commit())
        return QStringLiteral("Não foi possível gravar a imagem girada %1.").arg(destino);
    // Drawn from memory, not through the path: on a second turn the path stays the same and no
    // change signal would come.
    MostrarImagem(imagem, girada);
    if (caminho->text() != destino)
        caminho->setText(destino);
    return {};
}

// ---------------------------------------------------------------- import

void TFrm_Fotos::BtnImportarClick()
{
    if (!BtnImportar->isEnabled())
        return;
    const QString banco = LocaisFotos::Banco(m_dm);
    const auto guardadas = fotos_Listar(banco, m_imovel);
    // A failed read is kept apart from a property without photos. Going on would skip the question
    // about replaced photos, so the import stops before anything is written.
    if (!guardadas) {
        Dialogos::MessageDlg(QStringLiteral("Não foi possível ler as fotos do imóvel: ") + armazem::UltimoErro(), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        return;
    }
    // A slot whose number holds a photo replaces it: asked once, before anything is stored.
    QStringList ocupados;
    // Only filled slots count: with slots 2 and 5 filled and photos 1, 2 and 3 stored, the
    // question names photo 2 alone.
    for (const Slot &s : std::as_const(Slots))
        if (!s.EdtFoto->text().isEmpty()
            && std::any_of(guardadas->cbegin(), guardadas->cend(), [&](const FotoArmazenada &f) { return f.numero == s.numero; }))
            ocupados << QString::number(s.numero);
    if (!ocupados.isEmpty()
        && Dialogos::MessageDlg(QStringLiteral("As fotos %1 deste imóvel já existem e serão substituídas.\r\rDeseja continuar?")
                                    .arg(ocupados.join(QStringLiteral(", "))),
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
               != Dialogos::Sim)
        return;

    // Disabled before pending events are handled, because reject() reads this state: an Escape or
    // close already waiting in the queue is then ignored.
    BtnFechar->setEnabled(false);
    QCoreApplication::processEvents();
    PnlStatus->show();
    QStringList falhas;
    bool semMarca = false;
    // Shared by the normal and the exception path. The signal goes out even when some photos
    // failed, since those stored before the failure remain in the store and listeners must see
    // them.
    const auto terminar = [&] {
        PnlStatus->hide();
        BtnFechar->setEnabled(true);
        emit FotosImportadas();
    };
    try {
        importar(falhas, semMarca);
    } catch (...) {
        // Without this step an exception would leave BtnFechar disabled and the window impossible
        // to close. The window is closed first, then the same exception goes on to the caller.
        terminar();
        QDialog::accept();
        throw;
    }
    terminar();
    // Failures and a missing mark are separate paragraphs of one message. The window closes
    // afterwards in either case, so this is where the user learns which photos were left out.
    QStringList aviso;
    if (!falhas.isEmpty())
        aviso << QStringLiteral("As fotos abaixo não foram importadas:\r\n") + falhas.join(QStringLiteral("\r\n"));
    if (semMarca)
        aviso << QStringLiteral("A marca d'água não foi aplicada: não foi possível ler a imagem da marca (configurações).");
    if (!aviso.isEmpty())
        Dialogos::MessageDlg(aviso.join(QStringLiteral("\r\n\r\n")), Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
    QDialog::accept();
}

bool TFrm_Fotos::importar(QStringList &falhas, bool &semMarca)
{
    const QString banco = LocaisFotos::Banco(m_dm);
    const QString pasta = PastaFotos();
    QDir().mkpath(pasta);
    // One object for the whole import, so the mark's picture is read once; only the source and
    // target change from photo to photo.
    TMarcaDAgua marca(m_dm.cds_configuracoes);
    marca.AplicarMarca = CBMarcaDagua->isChecked();
    marca.Redimensionar = CBRedimensionar->isChecked();
    for (const Slot &s : std::as_const(Slots)) {
        if (s.EdtFoto->text().isEmpty())
            continue;
        PnlStatus->setText(QStringLiteral("Processando Foto %1").arg(s.numero));
        // The loop does not return to the event loop, so the new text is painted at once here.
        PnlStatus->repaint();
        marca.Origem = s.EdtFoto->text();
        marca.Destino = pasta + NomeSaida(m_imovel, s.numero);
        if (!marca.Processar()) {
            falhas << QStringLiteral("Foto %1: %2").arg(s.numero).arg(marca.Motivo());
            // A photo that fails is noted and the next one still runs; those already stored are
            // not undone.
            continue;
        }
        // The working JPEG is deleted once the store has accepted the photo; if it refuses, the
        // file stays in the user's folder and the store's error goes into the list.
        if (foto_Incluir(banco, m_imovel, s.numero, marca.Destino, s.edt->text()))
            QFile::remove(marca.Destino);
        else
            falhas << QStringLiteral("Foto %1: %2").arg(s.numero).arg(armazem::UltimoErro());
    }
    // Read after the loop because the flag is raised while stamping and stays set once any photo
    // lacked its mark.
    semMarca = marca.MarcaAusente();
    return falhas.isEmpty();
}
