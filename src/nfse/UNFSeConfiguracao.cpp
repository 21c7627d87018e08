/*
 * Edits one agency's NFS-e settings row in a tabbed dialog, beside a list of its advanced rows.
 * The constructor opens the row, builds the pages and then lets the row's data source drive the
 * screen: a data change refreshes the derived labels and boxes, a state change the save button.
 * Bound boxes work on the row's edit buffer, other actions call editarLinha before they write, and
 * typed passwords wait in their boxes. BtnGravarClick checks, encrypts and posts. encerrar, on
 * cancel or destruction, drops what is left and closes both datasets, which belong to the data
 * modules and outlive the window.
 */
#include "nfse/UNFSeConfiguracao.h"

#include "nfse/provedor/EsquemaXml.h"

#include "common/data/CidadesOficiais.h"
#include "common/data/UDM.h"
#include "nfse/UDM_NFSe.h"
#include "common/data/UDM_2.h"
#include "common/forms/CabecalhoJanela.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Segredos.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/ListasNFSe.h"
#include "nfse/MunicipiosNFSe.h"
#include "nfse/provedor/CertificadoA1.h"
#include "nfse/provedor/RpsAbrasf.h"
#include "nfse/UIBPT.h"
#include "nfse/UNFSeConfiguracaoAvancada.h"
#include "platform/data/DataSource.h"
#include "common/forms/FuncoesDataSet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The settings of each kind of service.
struct TipoServico
{
    // The caption of the kind. The other members are names of settings columns, so a page can take
    // the same setting of each kind through a pointer to member (t.*coluna).
    const char *legenda;
    const char *aliquota;
    const char *codigo;
    const char *cnae;
    const char *item;
    const char *federal;
    const char *municipal;
};
// The position in this array is the number of the kind that "Tributação 2" gives to
// EscolherCodigoTributario: 0 is Locação, 1 Venda, 2 Outros. The column names follow no single
// suffix (_VENDA, _VE and _VEN all occur for Venda), so they are listed in full and cannot be
// derived from one another.
const TipoServico Tipos[] = {
    {"Locação", "NC_ALIQUOTAISS", "NC_CODIGOTRIBUTACAOMUNICIPIO", "NC_CNAE", "NC_ITEMLISTASERVICO", "NC_IBPT_ALIQUOTA_FEDERAL_LOC",
     "NC_IBPT_ALIQUOTA_MUNICIPAL_LOC"},
    {"Venda", "NC_ALIQUOTAISS_VENDA", "NC_CODIGOTRIBUTACAOMUNICIPIO_VE", "NC_CNAE_VENDA", "NC_ITEMLISTASERVICO_VENDA",
     "NC_IBPT_ALIQUOTA_FEDERAL_VEN", "NC_IBPT_ALIQUOTA_MUNICIPAL_VEN"},
    {"Outros", "NC_ALIQUOTAISS_OUTROS", "NC_CODIGOTRIBUTACAOMUNICIPIO_OU", "NC_CNAE_OUTROS", "NC_ITEMLISTASERVICO_OUTROS",
     "NC_IBPT_ALIQUOTA_FEDERAL_OUT", "NC_IBPT_ALIQUOTA_MUNICIPAL_OUT"},
};

// The issuer's own rows on "Emitente": column, caption, hint.
const std::tuple<const char *, const char *, const char *> Emitente[] = {
    {"NC_CNPJ", "CNPJ", "Informe o CNPJ do emitente"},
    {"NC_INSCRMUNICIPAL", "Inscrição Municipal", "Informe a Inscrição Municipal do emitente"},
    {"NC_RAZAOSOCIAL", "Razão Social", ""},
    {"NC_FANTASIA", "Nome Fantasia", ""},
    {"NC_LOGRADOURO", "Logradouro", ""},
    {"NC_LOGRADOURONUMERO", "Número", ""},
    {"NC_LOGRADOUROCOMPLEMENTO", "Complemento", ""},
    {"NC_BAIRRO", "Bairro", ""},
    {"NC_CEP", "CEP", ""},
    {"NC_FONE", "Fone", ""},
};

// The municipality's provider and addresses the agency may set, caption of each box.
const std::pair<const char *, const char *> EnderecosProvedor[] = {
    {"NC_PROVEDOR", "Provedor"},
    {"NC_ENDERECOPRODUCAO", "Endereço de Produção"},
    {"NC_ENDERECOHOMOLOGACAO", "Endereço de Homologação"},
};

// A box per flag of the provider (NC_PARTICULARIDADES).
struct MarcaProvedor
{
    // Also the end of the box's object name: "soap12" gives "ChkMarca_soap12", by which loading
    // and storing find the box again.
    const char *nome;
    const char *legenda;
    // The flag behind the box, as a pointer to member, so one loop can load or store them all.
    // gravarParticularidades rebuilds the text from these rows and the line break alone: a flag
    // without a row here falls back to its default at the next store.
    bool PeculiaridadesProvedor::*campo;
};
const MarcaProvedor MarcasProvedor[] = {
    {"natureza1", "Exigibilidade do ISS sempre 1 (natureza1)", &PeculiaridadesProvedor::naturezaSempreUm},
    {"natureza1-municipio", "Exigibilidade 1 no município (natureza1-municipio)", &PeculiaridadesProvedor::naturezaUmNoMunicipio},
    {"item-sem-ponto", "Item da lista sem ponto, \"1005\" (item-sem-ponto)", &PeculiaridadesProvedor::itemSemPonto},
    {"soap12", "SOAP 1.2 (soap12)", &PeculiaridadesProvedor::soap12},
    {"sha256", "Assinatura SHA-256 (sha256)", &PeculiaridadesProvedor::sha256},
    {"cancelamento-E506", "Código de cancelamento fixo E506 (cancelamento-E506)", &PeculiaridadesProvedor::cancelamentoFixoE506},
};

const QString TituloLogoFiltro = QStringLiteral("Arquivos BMP (*.bmp);;Todos os Arquivos (*.*)");

// Changes the displayed text only. The single issuer's advanced rows are stored under 999 and read
// "00" in the grid; the field keeps 999, which the queries need.
QString agenciaNoGrid(ds::Field &campo, bool)
{
    return campo.asInteger() == 999 ? QStringLiteral("00") : campo.asString();
}

} // namespace

// The order matters: the dataset is opened first, montar then needs DtSrc to bind the boxes, and
// the handlers connected last use widgets that montar has made. The refreshes at the end are
// called by hand, because the opening and the append came before the connections.
TFrm_NFSeConfiguracao::TFrm_NFSeConfiguracao(TDM &dm, TDM_2 &dm2, int agencia, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_dm2(dm2)
    , m_nfse(ModuloNFSe(dm))
    , m_agencia(agencia)
{
    setObjectName(QStringLiteral("Frm_NFSeConfiguracao"));
    setWindowTitle(QStringLiteral("NFS-e Configuração"));
    // Both choosers give an empty string when the user cancels; the buttons that call them test
    // for it before they touch the row.
    EscolherArquivo = [this](const QString &titulo, const QString &inicio, const QString &filtro) {
        return QFileDialog::getOpenFileName(this, titulo, inicio, filtro);
    };
    EscolherPasta = [this](const QString &inicio) { return QFileDialog::getExistingDirectory(this, QString(), inicio); };

    Cadeia &nc = m_nfse.cds_NFSeConfiguracao;
    // Closed first, since the dataset is shared and could be open for another agency; the new
    // open() then reads with the parameter set here.
    nc.close();
    nc.setParam(QStringLiteral("PAGENCIA"), m_agencia);
    nc.open();
    DtSrc = new ds::DataSource(&nc, this);
    // This dataset is not opened yet: abrirListaAvancadas sets its query and opens it once the
    // grid exists.
    DtSrcAvancadas = new ds::DataSource(m_dm2.cds_nfseconfiguracoesavancadas, this);
    montar();
    // A row that does not exist yet is begun with the values of a new one; it
    // reaches the database only through "&Gravar".
    if (nc.isEmpty()) {
        nc.append();
        // The defaults of a new row do not include its key, so it is set here. 0 is a valid key,
        // that of the single issuer.
        nc.field(QStringLiteral("NC_AGENCIA")).setValue(m_agencia);
    }
    connect(DtSrc, &ds::DataSource::stateChanged, this, [this] { BtnGravar->setEnabled(EmEdicao(m_nfse.cds_NFSeConfiguracao)); });
    // A null field stands for a change of the whole row and refreshes everything. A single field
    // refreshes what depends on it: typing in NC_ENDERECOPRODUCAO renews the provider label but
    // not the flag boxes, while the "Informar" buttons are set again at each change.
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this](ds::Field *f) {
        if (!f || f->name() == QLatin1String("NC_CIDADE") || f->name() == QLatin1String("NC_PROVEDOR")
            || f->name().startsWith(QLatin1String("NC_ENDERECO")))
            cidadeAlterada();
        if (!f || f->name() == QLatin1String("NC_PARTICULARIDADES"))
            carregarParticularidades();
        atualizarInformar();
    });
    // A row just appended is already in editing, so the button starts enabled; for a stored row it
    // stays disabled until the first change.
    BtnGravar->setEnabled(EmEdicao(nc));
    cidadeAlterada();
    carregarParticularidades();
    atualizarInformar();
    abrirListaAvancadas();
    PageControl1->setCurrentIndex(0);
}

TFrm_NFSeConfiguracao::~TFrm_NFSeConfiguracao()
{
    // Covers the way out through accept(), which does not pass through reject(); after a reject()
    // the call returns at once. The child widgets still exist at this point, so handlers set off
    // by closing the dataset can use them.
    encerrar();
}

QPushButton *TFrm_NFSeConfiguracao::botao(const QString &nome) const
{
    // Gives null for a name that is not registered or belongs to a control other than a button; a
    // caller that uses the result directly must pass a registered button name.
    return qobject_cast<QPushButton *>(m_controles.value(nome));
}

// The title is also the object name. enderecosAceitos and BtnGravarClick find "WebService" and
// "Geral" by it to bring the page to the front, so a renamed tab needs the new name there too.
QWidget *TFrm_NFSeConfiguracao::pagina(const QString &titulo)
{
    auto *folha = new QWidget(PageControl1);
    folha->setObjectName(titulo);
    PageControl1->addTab(folha, titulo);
    return folha;
}

// Makes the box for one column, named and registered after it. An ordinary box is bound to the row
// through DtSrc; a password box is left unbound and goes into m_senhas, from which gravarSenhas
// takes the typed text when the row is saved.
QLineEdit *TFrm_NFSeConfiguracao::caixa(const char *coluna, bool senha)
{
    auto *e = new QLineEdit(this);
    const QString nome = QString::fromLatin1(coluna);
    e->setObjectName(nome);
    if (senha) {
        // Write-only: masked, never filled with the stored value.
        e->setEchoMode(QLineEdit::Password);
        e->setPlaceholderText(QStringLiteral("(inalterada)"));
        e->setMaxLength(Segredos::TamanhoDigitavel(nome));
        // The typed text is not written here; the row only enters editing, which enables the save
        // button. textEdited comes from the user's typing and not from clear(), so emptying the
        // boxes after a save starts no new edit.
        connect(e, &QLineEdit::textEdited, this, [this] { editarLinha(); });
        m_senhas.insert(nome, e);
    } else {
        ds::FieldBinding::ligar(e, DtSrc, nome);
    }
    m_controles.insert(nome, e);
    return e;
}

// The object name, the bound field and the key in m_controles are all the column name. For the
// flags of the advanced page the checked value is the "S" that atualizarInformar compares with.
QCheckBox *TFrm_NFSeConfiguracao::marca(const char *coluna, const QString &legenda)
{
    auto *c = new QCheckBox(legenda, this);
    c->setObjectName(QString::fromLatin1(coluna));
    ds::FieldBinding::ligar(c, DtSrc, c->objectName());
    m_controles.insert(c->objectName(), c);
    return c;
}

// The buttons of the window are made here, so their actions share one error path: whatever acao
// throws, including the refusal of a post by the dataset's rules, ends in TratarErro and the
// window stays open.
QPushButton *TFrm_NFSeConfiguracao::novoBotao(const QString &nome, const QString &legenda, std::function<void()> acao)
{
    auto *b = new QPushButton(legenda, this);
    b->setObjectName(nome);
    // In a dialog, Enter inside a box would otherwise press an auto-default button, for example
    // one that opens a file chooser.
    b->setAutoDefault(false);
    if (legenda == QLatin1String("..."))
        b->setFixedWidth(28);
    // The action is moved into the connection and lives as long as the button, so it must hold
    // copies of locals and not references. The catch stands here because an exception must not
    // travel through Qt's event loop.
    connect(b, &QPushButton::clicked, this, [acao = std::move(acao)] {
        try {
            acao();
        } catch (...) {
            TratarErro(std::current_exception());
        }
    });
    m_controles.insert(nome, b);
    return b;
}

// Builds the pages in tab order and reads nothing from the settings row itself; the bindings and
// the refreshes in the constructor fill it. Controls needed later by name are entered in
// m_controles, mostly under their column or button name.
void TFrm_NFSeConfiguracao::montar()
{
    auto *layout = new QVBoxLayout(this);
    auto *faixa = new QHBoxLayout;
    CabecalhoJanela(this, faixa, QStringLiteral("Configuração da NFS-e"), QStringLiteral("Velquora"));
    layout->addLayout(faixa);
    auto *linhaAgencia = new QHBoxLayout;
    LblAgencia = new QLabel(QStringLiteral("Agência:"), this);
    LblAgencia->setObjectName(QStringLiteral("LblAgencia"));
    LblNomeAgencia = new QLabel(this);
    LblNomeAgencia->setObjectName(QStringLiteral("LblNomeAgencia"));
    auto *codigo = new QLabel(QString::number(m_agencia), this);
    codigo->setObjectName(QStringLiteral("LblCodigoAgencia"));
    // Agency 0 is the single issuer and has no name to look up, so a bold caption takes the place
    // of the agency's name.
    if (m_agencia == 0) {
        LblAgencia->setText(QStringLiteral("Emitente Único"));
        QFont negrito = LblAgencia->font();
        negrito.setBold(true);
        LblAgencia->setFont(negrito);
        LblNomeAgencia->hide();
    } else {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("select AC_NOME from AGENCIA where AC_CODIGO = :PAGENCIA"));
        q.setParam(QStringLiteral("PAGENCIA"), m_agencia);
        q.open();
        // An agency number without a row in AGENCIA gives an empty name and no error.
        LblNomeAgencia->setText(q.eof() ? QString() : q.asString(QStringLiteral("AC_NOME")));
    }
    linhaAgencia->addWidget(LblAgencia);
    linhaAgencia->addWidget(LblNomeAgencia);
    linhaAgencia->addWidget(codigo);
    linhaAgencia->addStretch();
    layout->addLayout(linhaAgencia);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    // Emitente
    {
        auto *f = new QFormLayout(pagina(QStringLiteral("Emitente")));
        for (const auto &[coluna, legenda, dica] : Emitente) {
            QLineEdit *e = caixa(coluna);
            e->setToolTip(QString::fromUtf8(dica));
            f->addRow(QString::fromUtf8(legenda), e);
        }
        CBCidades = new QComboBox(this);
        CBCidades->setObjectName(QStringLiteral("CBCidades"));
        for (const MunicipioNFSe &m : MunicipiosNFSe())
            CBCidades->addItem(m.cidade);
        CBCidades->setMaxVisibleItems(20);
        ds::FieldBinding::ligar(CBCidades, DtSrc, QStringLiteral("NC_CIDADE"));
        // Registered under its column, unlike its object name CBCidades, so controle("NC_CIDADE")
        // finds it like the other inputs.
        m_controles.insert(QStringLiteral("NC_CIDADE"), CBCidades);
        // State and municipality code are not bound to columns: cidadeAlterada derives both from
        // the chosen city, hence the read-only boxes.
        EdtUF = new QLineEdit(this);
        EdtUF->setObjectName(QStringLiteral("EdtUF"));
        EdtUF->setReadOnly(true);
        EdtUF->setFixedWidth(40);
        EdtCodCidade = new QLineEdit(this);
        EdtCodCidade->setObjectName(QStringLiteral("EdtCodCidade"));
        EdtCodCidade->setReadOnly(true);
        EdtCodCidade->setFixedWidth(80);
        auto *cidade = new QHBoxLayout;
        cidade->addWidget(CBCidades, 1);
        cidade->addWidget(new QLabel(QStringLiteral("UF"), this));
        cidade->addWidget(EdtUF);
        cidade->addWidget(new QLabel(QStringLiteral("Cód. Cidade"), this));
        cidade->addWidget(EdtCodCidade);
        cidade->addWidget(novoBotao(QStringLiteral("BtnVerificarDisponibilidade"), QStringLiteral("Verificar Disponibilidade"),
                                    [this] { BtnVerificarDisponibilidadeClick(); }));
        f->addRow(QStringLiteral("Cidade"), cidade);
    }

    // Certificado: an A1 certificate in a PKCS#12 file; its serial is read from the file.
    {
        auto *f = new QFormLayout(pagina(QStringLiteral("Certificado")));
        auto *arquivo = new QHBoxLayout;
        arquivo->addWidget(caixa("NC_CERTIFICADOCAMINHO"), 1);
        arquivo->addWidget(novoBotao(QStringLiteral("BtnCertificadoCaminho"), QStringLiteral("..."), [this] {
            const QString escolhido = EscolherArquivo(QStringLiteral("Selecione o Certificado"), QApplication::applicationDirPath(),
                                                      QStringLiteral("Certificados PKCS#12 (*.pfx *.p12);;Todos os Arquivos (*.*)"));
            // A cancelled choice is tested first, so it does not put the row into editing.
            // editarLinha must come before setValue, as the row may be only browsed at this point.
            if (!escolhido.isEmpty() && editarLinha())
                m_nfse.cds_NFSeConfiguracao.field(QStringLiteral("NC_CERTIFICADOCAMINHO")).setValue(escolhido);
        }));
        f->addRow(QStringLiteral("Arquivo do Certificado (PKCS#12)"), arquivo);
        f->addRow(QStringLiteral("Senha do Certificado"), caixa("NC_CERTIFICADOSENHA", true));
        QLineEdit *serie = caixa("NC_CERTIFICADONUMEROSERIE");
        // The user cannot type a serial: BtnLerCertificadoClick writes it after the certificate
        // file has been read and accepted.
        serie->setReadOnly(true);
        auto *linhaSerie = new QHBoxLayout;
        linhaSerie->addWidget(serie, 1);
        linhaSerie->addWidget(novoBotao(QStringLiteral("BtnLerCertificado"), QStringLiteral("Ler Certificado"),
                                        [this] { BtnLerCertificadoClick(); }));
        f->addRow(QStringLiteral("Número de Série"), linhaSerie);
        LblCertificado = new QLabel(this);
        LblCertificado->setObjectName(QStringLiteral("LblCertificado"));
        LblCertificado->setWordWrap(true);
        f->addRow(QString(), LblCertificado);
    }

    // Geral
    {
        auto *folha = pagina(QStringLiteral("Geral"));
        auto *v = new QVBoxLayout(folha);
        auto *f = new QFormLayout;
        // Lays out a bound path box, its "..." button and an optional widget as one form row. It
        // is used only while the page is built, but the action passed to it is moved into the
        // button and stays.
        const auto arquivoComBotao = [this, f](const char *coluna, const QString &legenda, const QString &nomeBotao,
                                               std::function<void()> acao, QWidget *extra = nullptr) {
            auto *h = new QHBoxLayout;
            h->addWidget(caixa(coluna), 1);
            h->addWidget(novoBotao(nomeBotao, QStringLiteral("..."), std::move(acao)));
            if (extra)
                h->addWidget(extra);
            f->addRow(legenda, h);
        };
        // Shared by both logo buttons; the path goes to the column named by the caller, and a
        // cancelled choice leaves the row untouched.
        const auto logo = [this](const char *coluna, const QString &titulo) {
            const QString escolhido = EscolherArquivo(titulo, QApplication::applicationDirPath(), TituloLogoFiltro);
            if (!escolhido.isEmpty() && editarLinha())
                m_nfse.cds_NFSeConfiguracao.field(QString::fromLatin1(coluna)).setValue(escolhido);
        };
        // Starts the folder choice at the path now in the row, typed or stored, and at the
        // program's own folder when there is none.
        const auto pasta = [this](const char *coluna) {
            const QString atual = m_nfse.cds_NFSeConfiguracao.field(QString::fromLatin1(coluna)).asString();
            const QString escolhida = EscolherPasta(atual.isEmpty() ? QApplication::applicationDirPath() : atual);
            if (!escolhida.isEmpty() && editarLinha())
                m_nfse.cds_NFSeConfiguracao.field(QString::fromLatin1(coluna)).setValue(escolhida);
        };
        // The helper is captured by copy, because the click comes long after montar has returned
        // and its locals are gone.
        arquivoComBotao("NC_LOGOPREFEITURA", QStringLiteral("Logo Marca da Prefeitura"), QStringLiteral("BtnLogoPrefeitura"),
                        [logo] { logo("NC_LOGOPREFEITURA", QStringLiteral("Selecione a Logomarca")); });
        LblProvedor = new QLabel(QStringLiteral("Provedor Não Definido"), this);
        LblProvedor->setObjectName(QStringLiteral("LblProvedor"));
        arquivoComBotao("NC_SCHEMAS", QStringLiteral("Schemas do Provedor:"), QStringLiteral("BtnSchemas"), [pasta] { pasta("NC_SCHEMAS"); },
                        LblProvedor);
        arquivoComBotao("NC_LOGOEMPRESA", QStringLiteral("Logo Marca do Prestador de Serviços"), QStringLiteral("BtnLogoEmpresa"),
                        [logo] { logo("NC_LOGOEMPRESA", QStringLiteral("Selecione o Logo")); });
        f->addRow(QStringLiteral("Prefeitura"), caixa("NC_NOMEPREFEITURA"));
        arquivoComBotao("NC_PASTAARQUIVOS", QStringLiteral("Pasta dos Arquivos"), QStringLiteral("BtnPastaArquivos"),
                        [pasta] { pasta("NC_PASTAARQUIVOS"); });
        f->addRow(QString(), new QLabel(QStringLiteral("Para utilização em rede informar conforme exemplo abaixo:\r\n"
                                                       "\\\\SERVIDOR\\Velquora\\NFSE"),
                                        this));
        f->addRow(QString(), marca("NC_SALVARARQUIVOS", QStringLiteral("Salvar Arquivos de Envio e Resposta")));
        v->addLayout(f);
        auto *grupos = new QHBoxLayout;
        auto *numeracao = new QGroupBox(QStringLiteral("Numeração"), folha);
        auto *fn = new QFormLayout(numeracao);
        fn->addRow(QStringLiteral("Próximo Lote"), caixa("NC_PROXIMOLOTE"));
        fn->addRow(QStringLiteral("Próximo RPS"), caixa("NC_PROXIMORPS"));
        auto *envio = new QGroupBox(QStringLiteral("Envio"), folha);
        auto *fe = new QFormLayout(envio);
        fe->addRow(QStringLiteral("Quantidade de RPS por lote"), caixa("NC_QUANTRPS_LOTE"));
        grupos->addWidget(numeracao);
        grupos->addWidget(envio);
        v->addLayout(grupos);
        v->addStretch();
    }

    // WebService
    {
        auto *folha = pagina(QStringLiteral("WebService"));
        auto *v = new QVBoxLayout(folha);
        auto *f = new QFormLayout;
        f->addRow(QStringLiteral("Usuário"), caixa("NC_WEBSERVICEUSUARIO"));
        f->addRow(QStringLiteral("Senha"), caixa("NC_WEBSERVICESENHA", true));
        v->addLayout(f);
        auto *ambiente = new QGroupBox(QStringLiteral("Selecione o Ambiente de Destino"), folha);
        auto *h = new QHBoxLayout(ambiente);
        auto *grupo = new QButtonGroup(ambiente);
        grupo->setObjectName(QStringLiteral("RGAmbiente"));
        // The button id is the position in the value list given to the binding below: 0 is "P", 1
        // is "H". Both lists must keep the same order, or choosing production would store
        // homologation.
        int i = 0;
        for (const auto &[codigo, legenda] : {std::pair{"P", "&Produção"}, {"H", "&Homologação"}}) {
            auto *opcao = new QRadioButton(QString::fromUtf8(legenda), ambiente);
            opcao->setObjectName(QStringLiteral("RBAmbiente") + QLatin1String(codigo));
            m_controles.insert(opcao->objectName(), opcao);
            h->addWidget(opcao);
            grupo->addButton(opcao, i++);
        }
        ds::FieldBinding::ligar(grupo, DtSrc, QStringLiteral("NC_WEBSERVICEAMBIENTE"), {QStringLiteral("P"), QStringLiteral("H")});
        v->addWidget(ambiente);
        auto *municipio = new QGroupBox(QStringLiteral("Provedor do Município"), folha);
        auto *fm = new QFormLayout(municipio);
        for (const auto &[coluna, legenda] : EnderecosProvedor)
            fm->addRow(QString::fromUtf8(legenda), caixa(coluna));
        auto *marcas = new QGridLayout;
        int n = 0;
        for (const MarcaProvedor &m : MarcasProvedor) {
            auto *c = new QCheckBox(QString::fromUtf8(m.legenda), municipio);
            c->setObjectName(QStringLiteral("ChkMarca_") + QLatin1String(m.nome));
            // toggled also comes from setChecked, not only from a click, so
            // carregarParticularidades blocks the box's signals while it loads the flags.
            connect(c, &QCheckBox::toggled, this, [this] { gravarParticularidades(); });
            m_controles.insert(c->objectName(), c);
            // Two boxes to a row: n = 0 and 1 fill row 0, and n = 5 lands in row 2, column 1.
            marcas->addWidget(c, n / 2, n % 2);
            ++n;
        }
        fm->addRow(QStringLiteral("Particularidades"), marcas);
        EdtQuebraLinha = new QLineEdit(municipio);
        EdtQuebraLinha->setObjectName(QStringLiteral("EdtQuebraLinha"));
        EdtQuebraLinha->setMaxLength(4);
        EdtQuebraLinha->setFixedWidth(60);
        EdtQuebraLinha->setToolTip(QStringLiteral("O caractere que o provedor usa como quebra de linha na discriminação; vazio: quebra de linha comum"));
        // textEdited is enough here: it follows typing but not setText, so loading the box does
        // not write the row back.
        connect(EdtQuebraLinha, &QLineEdit::textEdited, this, [this] { gravarParticularidades(); });
        m_controles.insert(EdtQuebraLinha->objectName(), EdtQuebraLinha);
        fm->addRow(QStringLiteral("Quebra de linha da discriminação"), EdtQuebraLinha);
        v->addWidget(municipio);
        v->addWidget(marca("NC_WEBSERVICEVERMENSAGEM", QStringLiteral("Visualizar Mensagem")));
        auto *proxy = new QGroupBox(QStringLiteral("Proxy"), folha);
        auto *fp = new QFormLayout(proxy);
        fp->addRow(QStringLiteral("Host"), caixa("NC_PROXYHOST"));
        fp->addRow(QStringLiteral("Porta"), caixa("NC_PROXYPORTA"));
        fp->addRow(QStringLiteral("Usuário"), caixa("NC_PROXYUSUARIO"));
        fp->addRow(QStringLiteral("Senha"), caixa("NC_PROXYSENHA", true));
        v->addWidget(proxy);
        v->addStretch();
    }

    // Tributação
    {
        auto *folha = pagina(QStringLiteral("Tributação"));
        auto *v = new QVBoxLayout(folha);
        auto *f = new QFormLayout;
        // Makes a combo bound to its column from any array of names. The names themselves are the
        // items, so what the user sees in the list is the entry of that array.
        const auto lista = [this](const char *coluna, const auto &nomes) {
            auto *combo = new QComboBox(this);
            combo->setObjectName(QString::fromLatin1(coluna));
            for (const char *nome : nomes)
                combo->addItem(QString::fromLatin1(nome));
            ds::FieldBinding::ligar(combo, DtSrc, combo->objectName());
            m_controles.insert(combo->objectName(), combo);
            return combo;
        };
        f->addRow(QStringLiteral("Natureza da Operação"), lista("NC_NATUREZAOPERACAO", NaturezasOperacao));
        f->addRow(QStringLiteral("Regime Especial de Tributação"), lista("NC_REGIMEESPECIALTRIBUTACAO", RegimesEspeciais));
        f->addRow(QString(), marca("NC_OPTANTESIMPLESNACIONAL", QStringLiteral("Optante pelo Simples Nacional")));
        f->addRow(QString(), marca("NC_INCENTIVADORCULTURAL", QStringLiteral("Incentivador Cultural")));
        v->addLayout(f);
        // Each entry names a member of TipoServico, and the inner loop reads it from each kind:
        // &TipoServico::aliquota yields NC_ALIQUOTAISS, NC_ALIQUOTAISS_VENDA and
        // NC_ALIQUOTAISS_OUTROS.
        for (const auto &[titulo, coluna] : {std::pair{"Alíquota ISS (%)", &TipoServico::aliquota},
                                             {"Código de Tributação no Município", &TipoServico::codigo}}) {
            auto *grupo = new QGroupBox(QString::fromUtf8(titulo), folha);
            auto *h = new QHBoxLayout(grupo);
            for (const TipoServico &t : Tipos) {
                h->addWidget(new QLabel(QString::fromUtf8(t.legenda), grupo));
                h->addWidget(caixa(t.*coluna));
            }
            v->addWidget(grupo);
        }
        v->addStretch();
    }

    // Tributação 2: each box beside a search of the tax-code table for its kind.
    {
        auto *folha = pagina(QStringLiteral("Tributação 2"));
        auto *grade = new QGridLayout(folha);
        const std::pair<const char *, const char *TipoServico::*> Grupos[] = {
            {"Código CNAE", &TipoServico::cnae},
            {"Código Lista Serviço", &TipoServico::item},
            {"Alíquota \"Federal\" Lei 12.741 (Lei do Imposto na Nota)", &TipoServico::federal},
            {"Alíquota \"Municipal\" Lei 12.741 (Lei do Imposto na Nota)", &TipoServico::municipal},
        };
        int posicao = 0;
        for (const auto &[titulo, coluna] : Grupos) {
            auto *grupo = new QGroupBox(QString::fromUtf8(titulo), folha);
            auto *f = new QFormLayout(grupo);
            int tipo = 0;
            for (const TipoServico &t : Tipos) {
                auto *h = new QHBoxLayout;
                h->addWidget(caixa(t.*coluna), 1);
                // The column name keeps the object names apart, as in "BtnIBPT_NC_CNAE_VENDA".
                // tipo is captured by value: a reference would refer to a counter that is gone by
                // the time of the click.
                QPushButton *b = novoBotao(QStringLiteral("BtnIBPT_") + QLatin1String(t.*coluna), QStringLiteral("..."),
                                           [this, tipo] { EscolherCodigoTributario(tipo); });
                b->setToolTip(QStringLiteral("Clique para realizar a pesquisa"));
                h->addWidget(b);
                f->addRow(QString::fromUtf8(t.legenda), h);
                ++tipo;
            }
            // The four groups stand two by two: posicao 3 gives row 1, column 1.
            grade->addWidget(grupo, posicao / 2, posicao % 2);
            ++posicao;
        }
        // Rows 0 and 1 hold the groups, so the empty row 2 takes the spare height.
        grade->setRowStretch(2, 1);
    }

    // Configurações Avançadas
    {
        auto *folha = pagina(QStringLiteral("Configurações Avançadas"));
        auto *v = new QVBoxLayout(folha);
        auto *padrao = new QGroupBox(QStringLiteral("Padrão Para Geração de NFS-e"), folha);
        auto *g = new QGridLayout(padrao);
        int linha = 0;
        for (const RelacaoAvancada &r : RelacoesAvancadas) {
            // The flag and its button share a grid row: linha is raised only after the button has
            // been placed. The button's name, "BtnInformar" plus the relation, is how
            // atualizarInformar finds it again.
            g->addWidget(marca(r.chave, QString::fromUtf8(r.legenda)), linha, 0);
            const QString relacao = QString::fromLatin1(r.relacao);
            g->addWidget(novoBotao(QStringLiteral("BtnInformar") + relacao, QStringLiteral("Informar"), [this, relacao] { InformarClick(relacao); }),
                         linha++, 1);
        }
        g->setColumnStretch(2, 1);
        v->addWidget(padrao);
        DBGridAvancadas = new ds::DbGrid(folha);
        DBGridAvancadas->setObjectName(QStringLiteral("DBGridAvancadas"));
        DBGridAvancadas->setDataSource(DtSrcAvancadas);
        DBGridAvancadas->setContextMenuPolicy(Qt::CustomContextMenu);
        v->addWidget(DBGridAvancadas, 1);
        v->addWidget(new QLabel(QStringLiteral("Botão direito para deletar registro..."), folha));
        PopupAvancadas = new QMenu(this);
        PopupAvancadas->setObjectName(QStringLiteral("PopupAvancadas"));
        QAction *deletar = PopupAvancadas->addAction(QStringLiteral("Deletar Configuração..."));
        deletar->setObjectName(QStringLiteral("DeletarConfiguracao"));
        // A menu action does not go through novoBotao, so it needs its own catch to show errors
        // the same way.
        connect(deletar, &QAction::triggered, this, [this] {
            try {
                DeletarConfiguracaoClick();
            } catch (...) {
                TratarErro(std::current_exception());
            }
        });
        // The grid reports the point relative to its viewport, so the viewport and not the grid
        // itself converts it to a screen position.
        connect(DBGridAvancadas, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &ponto) { PopupAvancadas->popup(DBGridAvancadas->viewport()->mapToGlobal(ponto)); });
    }

    // E-mail: the server and the texts of the NFS-e e-mails.
    {
        auto *f = new QFormLayout(pagina(QStringLiteral("E-mail")));
        f->addRow(QStringLiteral("Servidor SMTP"), caixa("NC_EMAILSMTP"));
        f->addRow(QStringLiteral("Porta"), caixa("NC_EMAILPORTA"));
        f->addRow(QStringLiteral("Usuário"), caixa("NC_EMAILUSUARIO"));
        f->addRow(QStringLiteral("Senha"), caixa("NC_EMAILSENHA", true));
        f->addRow(QStringLiteral("E-mail do Remetente"), caixa("NC_EMAILREMETENTE"));
        auto *seguranca = new QHBoxLayout;
        seguranca->addWidget(marca("NC_EMAILCONEXAOSEGURA", QStringLiteral("Conexão Segura (SSL)")));
        seguranca->addWidget(marca("NC_EMAILCONEXAOSEGURATLS", QStringLiteral("Conexão Segura (TLS)")));
        seguranca->addStretch();
        f->addRow(QString(), seguranca);
        f->addRow(QStringLiteral("Assunto"), caixa("NC_EMAILASSUNTO"));
        auto *mensagem = new QPlainTextEdit(this);
        mensagem->setObjectName(QStringLiteral("NC_EMAILMENSAGEM"));
        ds::FieldBinding::ligar(mensagem, DtSrc, mensagem->objectName());
        m_controles.insert(mensagem->objectName(), mensagem);
        f->addRow(QStringLiteral("Mensagem"), mensagem);
    }

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnGravar = novoBotao(QStringLiteral("BtnGravar"), QStringLiteral("&Gravar"), [this] { BtnGravarClick(); });
    // The button takes the same way as Esc: reject() drops the pending edit before the dialog
    // ends.
    BtnCancelar = novoBotao(QStringLiteral("BtnCancelar"), QStringLiteral("&Cancelar"), [this] { reject(); });
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    resize(860, 600);
}

// Makes the row writable and must be called before a setValue outside the bound boxes. It returns
// false only when the dataset is closed, and then the caller must not write. Calling it again
// during an edit changes nothing.
bool TFrm_NFSeConfiguracao::editarLinha()
{
    Cadeia &nc = m_nfse.cds_NFSeConfiguracao;
    if (!nc.isActive())
        return false;
    if (nc.isEmpty()) {
        nc.append();
        // As in the constructor, the key has to be set by hand on an appended row.
        nc.field(QStringLiteral("NC_AGENCIA")).setValue(m_agencia);
    } else if (!EmEdicao(nc)) {
        nc.edit();
    }
    return true;
}

// Reads from the row's current values, so an edit not yet saved counts. A closed or empty dataset
// gives an empty string, which spares the callers a check of their own.
QString TFrm_NFSeConfiguracao::texto(const char *coluna) const
{
    Cadeia &nc = m_nfse.cds_NFSeConfiguracao;
    return nc.isActive() && !nc.isEmpty() ? nc.field(QString::fromLatin1(coluna)).asString().trimmed() : QString();
}

// The row on screen, stored or not, as the settings the actions would read.
ConfiguracaoNFSe TFrm_NFSeConfiguracao::configuracaoNaTela() const
{
    QVariantMap colunas;
    // Only these columns are handed over, enough to decide the city, the provider, its addresses
    // and the environment. Use the result for those questions; the other settings of the row are
    // not in it.
    for (const char *coluna : {"NC_CIDADE", "NC_PROVEDOR", "NC_PARTICULARIDADES", "NC_ENDERECOPRODUCAO", "NC_ENDERECOHOMOLOGACAO",
                               "NC_WEBSERVICEAMBIENTE"})
        colunas.insert(QString::fromLatin1(coluna), texto(coluna));
    return ConfiguracaoNFSe(m_agencia, colunas);
}

// UF and municipality code follow the chosen city; the label the provider
// the actions would use, and where it comes from.
void TFrm_NFSeConfiguracao::cidadeAlterada()
{
    const QString cidade = texto("NC_CIDADE");
    // Without a city the state is left blank and not looked up.
    EdtUF->setText(cidade.isEmpty() ? QString() : UFMunicipioNFSe(cidade));
    EdtCodCidade->setText(CodigoMunicipioNFSe(cidade));
    LblProvedor->setText(DescricaoProvedorNFSe(configuracaoNaTela().municipio()));
}

// Brings the flag boxes and the line-break box in step with NC_PARTICULARIDADES. It runs for a
// change of that column and of the whole row, so it also runs in answer to gravarParticularidades
// writing the column.
void TFrm_NFSeConfiguracao::carregarParticularidades()
{
    const PeculiaridadesProvedor p = PeculiaridadesProvedor::Ler(texto("NC_PARTICULARIDADES"));
    for (const MarcaProvedor &m : MarcasProvedor) {
        auto *c = qobject_cast<QCheckBox *>(controle(QStringLiteral("ChkMarca_") + QLatin1String(m.nome)));
        // Without the blocker setChecked would fire toggled, and gravarParticularidades would put
        // the row into editing and store a half-loaded set of boxes. It is released at the end of
        // each turn of the loop.
        const QSignalBlocker bloqueio(c);
        c->setChecked(p.*(m.campo));
    }
    // The default break, a newline, is shown as an empty box. The text is set only when it
    // differs: typing here leads back to this method, and a needless setText would move the cursor
    // to the end at each key.
    if (EdtQuebraLinha->text() != (p.quebraLinha == QStringLiteral("\n") ? QString() : p.quebraLinha))
        EdtQuebraLinha->setText(p.quebraLinha == QStringLiteral("\n") ? QString() : p.quebraLinha);
}

// The boxes are read before the row enters editing, which shows the stored flags again.
void TFrm_NFSeConfiguracao::gravarParticularidades()
{
    // Starts from the defaults and takes the state of each box, so the stored text is replaced as
    // a whole and not patched.
    PeculiaridadesProvedor p;
    for (const MarcaProvedor &m : MarcasProvedor)
        p.*(m.campo) = qobject_cast<QCheckBox *>(controle(QStringLiteral("ChkMarca_") + QLatin1String(m.nome)))->isChecked();
    const QString quebra = EdtQuebraLinha->text().trimmed();
    // An empty entry, or one that contains a semicolon, leaves the default break in place: "|" is
    // taken over, "|;" is not.
    if (!quebra.isEmpty() && !quebra.contains(u';'))
        p.quebraLinha = quebra;
    if (editarLinha())
        m_nfse.cds_NFSeConfiguracao.field(QStringLiteral("NC_PARTICULARIDADES")).setValue(p.texto());
}

// An address that is no https URL, or that carries a user or a password, is
// refused naming its box.
bool TFrm_NFSeConfiguracao::enderecosAceitos()
{
    for (const auto &[coluna, legenda] : EnderecosProvedor) {
        // This entry of the list is the provider's name and not an address, so the address check
        // does not apply to it.
        if (QLatin1String(coluna) == QLatin1String("NC_PROVEDOR"))
            continue;
        const QString problema = ProblemaEnderecoNFSe(texto(coluna));
        if (problema.isEmpty())
            continue;
        // The page is brought to the front before the box takes the focus, so the user sees the
        // refused address behind the message. The first problem ends the loop; a second one shows
        // up at the next attempt to save.
        PageControl1->setCurrentWidget(PageControl1->findChild<QWidget *>(QStringLiteral("WebService")));
        controle(QString::fromLatin1(coluna))->setFocus();
        Dialogos::MessageDlg(QStringLiteral("O \"%1\" %2.").arg(QString::fromUtf8(legenda), problema), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        return false;
    }
    return true;
}

void TFrm_NFSeConfiguracao::atualizarInformar()
{
    Cadeia &nc = m_nfse.cds_NFSeConfiguracao;
    for (const RelacaoAvancada &r : RelacoesAvancadas) {
        // Reads the edit buffer, so ticking a flag enables its "Informar" button at once, before
        // the row is saved. Without a row the buttons are all disabled.
        const bool marcada = nc.isActive() && !nc.isEmpty() && nc.field(QString::fromLatin1(r.chave)).asString() == QLatin1String("S");
        botao(QStringLiteral("BtnInformar") + QLatin1String(r.relacao))->setEnabled(marcada);
    }
}

// The agency's advanced rows; the single issuer's stand under 999.
void TFrm_NFSeConfiguracao::abrirListaAvancadas()
{
    Cadeia &av = *m_dm2.cds_nfseconfiguracoesavancadas;
    av.close();
    // InformarClick puts a narrower query on this same dataset, so the list sets its own query at
    // each opening and does not rely on the one left behind.
    av.dst().setSql(QStringLiteral("select * from NFSECONFIGURACAO_AVANCADA where NCA_AGENCIA = :PAGENCIA order by NCA_RELACAO"));
    // 999 takes the place of 0 in this table only; NFSECONFIGURACAO keeps the single issuer under
    // 0. InformarClick makes the same change, and the two must agree or its rows would be missing
    // from the list.
    av.setParam(QStringLiteral("PAGENCIA"), m_agencia == 0 ? 999 : m_agencia);
    av.open();
    const QStringList visiveis = {QStringLiteral("NCA_AGENCIA"), QStringLiteral("NCA_RELACAO"), QStringLiteral("NCA_PIS"), QStringLiteral("NCA_INSS"),
                                  QStringLiteral("NCA_CSLL"),    QStringLiteral("NCA_COFINS"),  QStringLiteral("NCA_IR"),  QStringLiteral("NCA_DEDUCOES")};
    // Captions by position in visiveis: NCA_INSS is at index 3 in that list and gets
    // titulos.at(3), "INSS". A column added to one list needs an entry at the same place in the
    // other.
    const QStringList titulos = {QStringLiteral("Agência"), QStringLiteral("Relação"), QStringLiteral("PIS"), QStringLiteral("INSS"),
                                 QStringLiteral("CSLL"),    QStringLiteral("COFINS"),  QStringLiteral("IR"),  QStringLiteral("DEDUCOES")};
    for (int i = 0; i < av.fieldCount(); ++i) {
        ds::Field &f = av.field(i);
        // indexOf gives -1 for a column that is not listed; such a field is hidden and keeps its
        // label.
        const qsizetype posicao = visiveis.indexOf(f.name());
        f.setVisible(posicao >= 0);
        if (posicao >= 0)
            f.setDisplayLabel(titulos.at(posicao));
    }
    // Set again after each opening, together with the labels and the visibility, so that 999 reads
    // "00" in the grid.
    av.field(QStringLiteral("NCA_AGENCIA")).onGetText = agenciaNoGrid;
    // The grid keeps the columns it was given when the list is opened again.
    ::MostrarSoColunas(*DBGridAvancadas, visiveis);
}

// Tells whether the city of a typed IBGE code has a web service address for the environment chosen
// on screen. Nothing is written to the row, and unsaved settings count, because the answer is
// based on configuracaoNaTela.
void TFrm_NFSeConfiguracao::BtnVerificarDisponibilidadeClick()
{
    QString codigo;
    if (!Dialogos::InputQuery(QStringLiteral("Verificar Disponibilidade"), QStringLiteral("Informe o código IBGE da cidade com 7 digitos:"),
                              codigo))
        return;
    bool numero = false;
    codigo = codigo.trimmed();
    // Called only for its success flag. The text itself is used afterwards, so leading zeros would
    // not be lost; text that is no number is looked up neither by name nor by code.
    codigo.toLongLong(&numero);
    const QString cidade = numero ? CidadesOficiais::NomeDoCodigo(m_dm.SQLConnect(), CidadesOficiais::Tabela::IBGE, codigo) : QString();
    const ConfiguracaoNFSe naTela = configuracaoNaTela();
    // The agency's own columns count for the agency's city only.
    const EntradaMunicipioNFSe entrada =
        EscolherMunicipioNFSe(numero ? codigo : QString(), codigo == naTela.codigoMunicipio() ? naTela.municipioDaAgencia() : MunicipioNFSe{});
    // The environment comes from the radio buttons as they stand, so a city with only a
    // homologation address is reported as not enabled while production is selected.
    const QString endereco = entrada.endereco(naTela.producao()).trimmed();
    const QString provedor = QStringLiteral("Provedor: ") + DescricaoProvedorNFSe(entrada);
    if (endereco.isEmpty())
        Dialogos::MessageDlg(QStringLiteral("Cidade ainda não está habilitada para integração da NFS-e: não há endereço de web service "
                                            "para o ambiente de %1.\rCidade: %2\r%3\rInforme-o em Configurar NFS-e, aba WebService.")
                                 .arg(naTela.producao() ? QStringLiteral("produção") : QStringLiteral("homologação"), cidade, provedor),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    else
        Dialogos::MessageDlg(QStringLiteral("Cidade está habilitada para integração da NFS-e.\rEntre em contato com o suporte do Sistema "
                                            "Velquora e solicite a ativação.\rCidade: ")
                                 + cidade + u'\r' + provedor + QStringLiteral("\rEndereço: ") + endereco,
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

// Opens the certificate file named in the row, shows its holder and validity, and copies its
// serial into the row. The serial reaches the database only when the user saves.
void TFrm_NFSeConfiguracao::BtnLerCertificadoClick()
{
    Cadeia &nc = m_nfse.cds_NFSeConfiguracao;
    QString senha = m_senhas.value(QStringLiteral("NC_CERTIFICADOSENHA"))->text();
    // A password typed but not yet saved takes precedence; an empty box means the stored one,
    // which has to be decrypted. If Avisando reports failure the method ends before the file is
    // read.
    if (senha.isEmpty()
        && !Segredos::Avisando([&] { senha = Segredos::Decifrar(nc.field(QStringLiteral("NC_CERTIFICADOSENHA")).asString()); }))
        return;
    const LeituraCertificado l =
        LerCertificadoA1(nc.field(QStringLiteral("NC_CERTIFICADOCAMINHO")).asString().trimmed(), senha, QDateTime::currentDateTimeUtc());
    // The label is set before the result is judged: a certificate that was read but refused still
    // shows its holder and dates, and a failed read clears those of an earlier one.
    LblCertificado->setText(!l.certificado ? QString()
                                           : QStringLiteral("Titular: %1\nVálido de %2 até %3")
                                                 .arg(l.certificado->titular,
                                                      l.certificado->validoDe.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                                                      l.certificado->validoAte.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
    if (!l.valido()) {
        Dialogos::MessageDlg(l.mensagem, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    // The row is put into editing only after a valid reading, so a refused certificate leaves the
    // serial as it was.
    if (editarLinha())
        nc.field(QStringLiteral("NC_CERTIFICADONUMEROSERIE")).setValue(l.certificado->serie);
}

// Each of the four buttons of a kind leads here and fills all four columns of that kind, not just
// the one beside it. With tipo 1 a single choice sets NC_CNAE_VENDA, NC_ITEMLISTASERVICO_VENDA and
// both _VEN rates.
void TFrm_NFSeConfiguracao::EscolherCodigoTributario(int tipo)
{
    const TipoServico &t = Tipos[tipo];
    Cadeia &ib = m_nfse.cds_IBPT;
    ib.open();
    // The guard closes the table on each way out. It is declared before the picker and so runs
    // after the picker is destroyed, which keeps the table open while the grid exists and while
    // the fields are copied below.
    const auto fecha = qScopeGuard([&ib] { ib.close(); });
    TFrm_IBPT picker(m_dm, this);
    // editarLinha stands last in the test, so a cancelled choice or an empty table does not put
    // the settings row into editing.
    if (picker.exec() != QDialog::Accepted || ib.isEmpty() || !editarLinha())
        return;
    Cadeia &nc = m_nfse.cds_NFSeConfiguracao;
    // The CNAE passes through RemovePontuacao before it is stored; the service code goes over as
    // it is.
    nc.field(QString::fromLatin1(t.cnae)).setValue(RemovePontuacao(ib.field(QStringLiteral("IB_CNAE")).asString()));
    nc.field(QString::fromLatin1(t.item)).setValue(ib.field(QStringLiteral("IB_CODIGO")).asString());
    nc.field(QString::fromLatin1(t.federal)).setAsCurrency(ib.field(QStringLiteral("IB_ALIQUOTA_FEDERAL")).asCurrency());
    nc.field(QString::fromLatin1(t.municipal)).setAsCurrency(ib.field(QStringLiteral("IB_ALIQUOTA_MUNICIPAL")).asCurrency());
}

// Opens the advanced settings of one relation for the agency, on the same dataset that feeds the
// grid. For that time the grid's query is replaced by one that reads just this relation's row; the
// list is restored on the way out.
void TFrm_NFSeConfiguracao::InformarClick(const QString &relacao)
{
    Cadeia &nc = m_nfse.cds_NFSeConfiguracao;
    if (nc.isEmpty() || nc.field(QStringLiteral("NC_AGENCIA")).isNull()) {
        Dialogos::MessageDlg(QStringLiteral("Para continuar, informe qual a agência que está sendo configurada!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        abrirListaAvancadas();
        return;
    }
    const RelacaoAvancada *escolhida = nullptr;
    for (const RelacaoAvancada &r : RelacoesAvancadas)
        if (relacao == QLatin1String(r.relacao))
            escolhida = &r;
    // A relation that is not in RelacoesAvancadas has no type to pass to the window, so nothing is
    // opened and the list stays as it is.
    if (!escolhida)
        return;
    // Declared before the window below, so it runs after that window is destroyed and after the
    // cancel. It also restores the list when something throws on the way.
    const auto reabre = qScopeGuard([this] { abrirListaAvancadas(); });
    Cadeia &av = *m_dm2.cds_nfseconfiguracoesavancadas;
    const int agencia = m_agencia == 0 ? 999 : m_agencia;
    av.close();
    av.dst().setSql(QStringLiteral("select * from NFSECONFIGURACAO_AVANCADA where NCA_AGENCIA = :PAGENCIA and NCA_RELACAO = :PRELACAO"));
    av.setParam(QStringLiteral("PAGENCIA"), agencia);
    av.setParam(QStringLiteral("PRELACAO"), relacao);
    av.open();
    if (av.isEmpty()) {
        // The relation has no row yet: it is begun here with agency and relation, the two values
        // by which the query above would find it again.
        av.append();
        av.field(QStringLiteral("NCA_AGENCIA")).setValue(agencia);
        av.field(QStringLiteral("NCA_RELACAO")).setValue(relacao);
        // For these two relations the letter itself also goes into NCA_CPFCNPJ: a new "J" row has
        // "J" in both columns.
        if (relacao == QLatin1String("F") || relacao == QLatin1String("J"))
            av.field(QStringLiteral("NCA_CPFCNPJ")).setValue(relacao);
    } else {
        av.edit();
    }
    TFrm_NFSeConfiguracaoAvancada avancada(av, QString::fromUtf8(escolhida->tipo), this);
    avancada.exec();
    // Still in editing means the window was left without saving; the cancel drops the changes, or
    // the row appended above, before the list is opened again.
    if (EmEdicao(av))
        av.cancel();
}

void TFrm_NFSeConfiguracao::DeletarConfiguracaoClick()
{
    Cadeia &av = *m_dm2.cds_nfseconfiguracoesavancadas;
    // The menu also opens over an empty list, where there is no record to delete.
    if (!av.isActive() || av.isEmpty())
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente excluir a configuração selecionada?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    // Deletes the record on which the dataset stands, the one selected in the grid; the list is
    // then read again so the grid shows what is left.
    av.deleteRecord();
    abrirListaAvancadas();
}

// Every typed password is encrypted before any is stored: without the key
// none is.
bool TFrm_NFSeConfiguracao::gravarSenhas()
{
    // An empty result means the encryption did not succeed. No field has been written at that
    // point, and the false returned makes BtnGravarClick stop before the post.
    const auto cifradas = Segredos::CifrarDigitadas(m_senhas);
    if (!cifradas)
        return false;
    // Column name and encrypted text; the plain text goes no further than the box it was typed in.
    for (const auto &[coluna, cifrada] : *cifradas)
        if (editarLinha())
            m_nfse.cds_NFSeConfiguracao.field(coluna).setValue(cifrada);
    return true;
}

// The order of the steps matters: addresses and schema folder are checked first, so a refusal
// comes before any password is written to the row; then the passwords go in, and only then is the
// row posted. An exception from the post leaves the window open with the boxes still filled.
void TFrm_NFSeConfiguracao::BtnGravarClick()
{
    Cadeia &nc = m_nfse.cds_NFSeConfiguracao;
    if (!enderecosAceitos())
        return;
    if (const QString esquemas = ProblemaPastaEsquemas(texto("NC_SCHEMAS")); !esquemas.isEmpty()) {
        PageControl1->setCurrentWidget(PageControl1->findChild<QWidget *>(QStringLiteral("Geral")));
        controle(QStringLiteral("NC_SCHEMAS"))->setFocus();
        Dialogos::MessageDlg(esquemas, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    if (!gravarSenhas())
        return;
    // With nothing changed the row is not in editing; the post is skipped and the window simply
    // closes as accepted.
    if (EmEdicao(nc))
        nc.post();
    // Still in editing after the post means that it did not go through, so the window stays open
    // and the typed passwords are kept for the next attempt.
    if (EmEdicao(nc))
        return;
    // Reached only after the row has been stored. clear() does not raise textEdited, so the row is
    // not put back into editing.
    for (QLineEdit *senha : std::as_const(m_senhas))
        senha->clear();
    accept();
}

// Closing drops what was not stored.
void TFrm_NFSeConfiguracao::encerrar()
{
    // reject() and then the destructor both come here. The second call must do nothing, because
    // the datasets are shared and closing them again could hit a later user.
    if (m_encerrado)
        return;
    m_encerrado = true;
    Cadeia &nc = m_nfse.cds_NFSeConfiguracao;
    // A pending edit or appended row is dropped before the dataset is closed, so nothing unsaved
    // is left on it.
    if (EmEdicao(nc))
        nc.cancel();
    nc.close();
    m_dm2.cds_nfseconfiguracoesavancadas->close();
}

// The datasets are released before the dialog ends, for the cancel button as well as for Esc and
// the window's close button, which QDialog sends through here.
void TFrm_NFSeConfiguracao::reject()
{
    encerrar();
    QDialog::reject();
}

// The window lives on the stack for the length of exec(); when this returns, its destructor has
// closed the datasets. dm and dm2 must outlive the call, since the window keeps references to
// them.
void AbrirConfiguracaoNFSe(QWidget *dono, TDM &dm, TDM_2 &dm2, int agencia)
{
    TFrm_NFSeConfiguracao janela(dm, dm2, agencia, dono);
    janela.exec();
}
