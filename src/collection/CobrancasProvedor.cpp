/*
 * Creates charges at the payment provider, stores them as titles and gets their PDFs for opening
 * or e-mailing. TratarTituloProvedor validates a title and branches on the run's mode: creation
 * goes through EnviarCobranca, GravarCobranca and AtualizarNumero, the other modes through
 * PdfCobrancaProvedor. The provider's id links the parts, as it is stored with the title, becomes
 * its number and finds the PDF. A charge exists at the provider before anything is stored here, so
 * a failed save is reported with that id.
 */
#include "collection/CobrancasProvedor.h"

#include "collection/ArquivosRemessa.h"
#include "collection/BaixarArquivo.h"
#include "collection/BancosCobranca.h"
#include "collection/ProcessamentoTitulos.h"
#include "common/data/ContaCobranca.h"
#include "common/data/RegistroEmail.h"
#include "common/data/RegrasLancamentos.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Instalacao.h"
#include "common/library/RemetenteEmail.h"
#include "pix/Pixapay.h"
#include "pix/ValidacaoCobranca.h"
#include "platform/core/Relogio.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// Empty until DefinirFabricaProvedor sets it, and NovoProvedor then builds a TPixapay. Setting an
// empty function brings that default back.
FabricaProvedor &Fabrica()
{
    static FabricaProvedor f;
    return f;
}

std::unique_ptr<ProvedorCobranca> NovoProvedor(const CredenciaisPixapay &c)
{
    if (Fabrica())
        return Fabrica()(c);
    return std::make_unique<TPixapay>(c);
}

Currency Valor(const QHash<QString, QVariant> &h, const char *nome) { return Currency::fromVariant(h.value(QString::fromLatin1(nome))); }

QString Formatar(const char *formato, Currency v) { return ds::Formato::FormatFloat(QString::fromLatin1(formato), v.toSql(2)); }

// What goes with a charge besides the payer: rates and the provider's own
// e-mail to the payer.
struct Envio : TaxasCobranca
{
    QString destinatarios, remetente, assunto, mensagem, canal;
};

// The rates are read for every title, the mail fields only when the account sends by itself ("S").
// Otherwise the channel stays empty and goes to the provider like that.
Envio LerEnvio(const QSqlDatabase &db, const ConfiguracaoConta &cfg, const TituloGeracao &t)
{
    Envio e;
    // The cast assigns the base part alone and leaves the mail fields untouched.
    static_cast<TaxasCobranca &>(e) = LerTaxasCobranca(cfg, t.itens);
    if (cfg.texto(QStringLiteral("ENVIA_EMAIL_AUT")).trimmed() != u"S")
        return e;
    SqlQuery q(db);
    q.setSql(QStringLiteral("select CL.CL_EMAIL, LO.LO_EMAILPELOBANCOENDERECO from LOCACOES LO left outer join CLIENTES CL on "
                            "CL.CL_CODIGO = LO.LO_LOCATARIO where LO.LO_CODIGO = :LOCACAO"));
    q.setParam(QStringLiteral("LOCACAO"), t.c.value(QStringLiteral("RM_LOCACAO")));
    q.open();
    if (!q.eof()) {
        const QString cliente = q.value(0).toString().trimmed();
        e.destinatarios = q.value(1).toString().trimmed();
        // The rental's address comes first and the tenant's follows after a semicolon, unless it
        // is empty or the same text.
        if (!cliente.isEmpty() && cliente != e.destinatarios)
            e.destinatarios = e.destinatarios.isEmpty() ? cliente : e.destinatarios + u';' + cliente;
    }
    e.remetente = LerEmailResposta().trimmed();
    SqlQuery c(db);
    c.setSql(QStringLiteral("select CF_NOMEIMOB, CF_BOLETOMENSAGEM from CONFIGURACOES"));
    c.open();
    if (!c.eof()) {
        e.assunto = c.value(0).toString().toUpper() + QStringLiteral(" - Cobrança ref. (") + t.t("RM_DOCUMENTONUMERO").trimmed() + u')';
        e.mensagem = c.value(1).toString();
    }
    // Either a recipient or a reply address is enough to choose the e-mail channel.
    e.canal = e.destinatarios.isEmpty() && e.remetente.isEmpty() ? QString() : QStringLiteral("E");
    return e;
}

using Cobranca = CobrancaCriada;

void GravarCobranca(const QSqlDatabase &db, const TituloGeracao &t, const Cobranca &c, const Envio &envio)
{
    GravarComChaves(db, [&] {
        // The charge id is the title's number here. CancelarTituloNoProvedor later recognises the
        // title by the name "Pixapay" and turns that number back into the id, so both must stay as
        // they are written.
        GravarLinhaTitulo(db, t, c.idpk, QStringLiteral("Pixapay"), 0,
                          QList<std::pair<QString, QVariant>>{
                              {QStringLiteral("RM_LINHADIGITAVEL"), t.c.value(QStringLiteral("RM_LINHADIGITAVEL"))},
                              {QStringLiteral("RM_NUMEROCODIGODEBARRAS"), t.c.value(QStringLiteral("RM_NUMEROCODIGODEBARRAS"))}} +
                              c.colunas());
        GravarItensTitulo(db, t.conta, c.idpk, t.itens, QStringLiteral("Pixapay"), 0);
        // The provider mailed the charge: recorded as sent.
        if (c.compartilhado.trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) {
            EmailEnviado email;
            email.cliente = t.t("RM_SACADONOME");
            email.email = envio.destinatarios;
            email.tipo = QStringLiteral("BOLETOS");
            email.assunto = envio.assunto;
            email.mensagem = envio.mensagem;
            RegistrarEmailEnviado(db, email);
        }
    });
}

// Locating the title moves the cursor of the run's data set, so the earlier position is restored
// after the post; a caller walking through the titles would otherwise go on from another row. A
// key that is not found changes no number.
void AtualizarNumero(ds::MemDataSet &titulos, int chave, const QString &numero)
{
    const ds::Bookmark volta = titulos.bookmark();
    if (!titulos.locate(QStringLiteral("CHAVE"), chave))
        return;
    titulos.edit();
    titulos.field(QStringLiteral("RM_NOSSONUMERO")).setAsString(numero);
    titulos.post();
    if (volta)
        titulos.gotoBookmark(volta);
}

// Sends one charge and stores it only after the provider accepted it. After a refusal or a failed
// save the user gets a message and the run's row keeps its old number.
void CriarCobranca(const QSqlDatabase &db, ExecucaoGeracaoTitulos &e, InterlocutorGeracao &fala, const TituloGeracao &t)
{
    const ConfiguracaoConta cfg = ConfiguracaoConta::Ler(db, t.conta);
    const Envio envio = LerEnvio(db, cfg, t);
    DadosCobranca dados;
    dados.SacadoNome = t.t("RM_SACADONOME");
    dados.SacadoCnpjCpf = t.t("RM_SACADOCPFCNPJ");
    dados.Endereco = t.t("RM_SACADOENDERECO");
    // A fixed text, because the house number is not taken apart from the address.
    dados.Numero = QStringLiteral("S/N");
    dados.Bairro = t.t("RM_SACADOBAIRRO");
    dados.Cep = t.t("RM_SACADOCEP");
    dados.Cidade = t.t("RM_SACADOCIDADE");
    dados.Uf = t.t("RM_SACADOESTADO");
    dados.Email = t.t("RM_SACADOEMAIL");
    dados.Telefone = t.t("RM_SACADOTELEFONE");
    dados.NumeroDocumento = t.t("RM_DOCUMENTONUMERO").trimmed();
    dados.Valor = Valor(t.c, "RM_DOCUMENTOVALOR");
    dados.Vencimento = t.c.value(QStringLiteral("RM_DATAVENCIMENTO")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    dados.Instrucao = envio.instrucao;
    dados.DescontoTipo = QStringLiteral("$");
    dados.JurosMensal = envio.jurosMensal;
    dados.Multa = envio.multa;
    dados.CompartilharPor = envio.canal;
    dados.TemplateId = QStringLiteral("EMPRESA_PADRAO");
    dados.EmailAssunto = envio.assunto;
    dados.Mensagem = envio.mensagem;
    dados.FinEmail = envio.destinatarios;
    dados.FinEmailReplyTo = envio.remetente;
    // The reply address also receives a blind copy of the provider's mail.
    dados.FinEmailBcc = envio.remetente;

    Cobranca c;
    const Desfecho d = EnviarCobranca(t.conta, t.pix(), dados, c);
    const QString titulo = t.t("RM_DOCUMENTONUMERO").trimmed() + QStringLiteral(" de ") + t.t("RM_SACADONOME").trimmed();
    if (!d.ok()) {
        fala.erro(MensagemCobrancaNaoCriada(titulo, d));
        return;
    }
    // The charge already exists at the provider at this point, so an exception is turned into a
    // message with the id that has to be cancelled there.
    try {
        GravarCobranca(db, t, c, envio);
    } catch (const std::exception &erro) {
        fala.erro(MensagemCobrancaNaoGravada(c.idpk, titulo, QString::fromUtf8(erro.what())));
        return;
    }
    // Comes last, so the row shows an id only once the charge is stored. AbrirOuEnviarPdf looks
    // the PDF up by this number.
    AtualizarNumero(e.titulos, t.chave, c.idpk);
}

// The charge's PDF: the stored one while its file exists, else fetched.
QString PdfDaCobranca(const QSqlDatabase &db, const QString &cobranca, bool &pix, QString &locacao, QString &mesRef)
{
    PdfProvedor p = PdfCobrancaProvedor(db, cobranca);
    // The caller's kind, rental and month are replaced only when the lookup gave a path or a Pix
    // charge; otherwise they keep what the caller put in.
    if (!p.caminho.isEmpty() || p.pix) {
        pix = p.pix;
        locacao = p.locacao;
        mesRef = p.mesRef;
    }
    return p.caminho;
}

void AbrirOuEnviarPdf(const QSqlDatabase &db, ExecucaoGeracaoTitulos &e, InterlocutorGeracao &fala, const TituloGeracao &t)
{
    // Starts from the bank text; the stored type of the charge takes over when the lookup finds a
    // file.
    bool pix = t.pix();
    QString locacao, mesRef;
    const QString pdf = PdfDaCobranca(db, t.t("RM_NOSSONUMERO"), pix, locacao, mesRef);
    // An empty path means neither a kept file nor a successful download, and the title is passed
    // over.
    if (pdf.isEmpty())
        return;
    const bool email = e.modo == ModoGeracao::EmailSelecionado || e.modo == ModoGeracao::EmailTodos;
    if (!email) {
        if (!QFileInfo::exists(pdf)) {
            fala.erro(QStringLiteral("O arquivo que esta tentando imprimir não existe, verifique na pasta: ") + pdf + u'!');
            return;
        }
        fala.abrir(pdf);
        return;
    }
    SqlQuery q(db);
    q.setSql(QStringLiteral("select CF_NOMEIMOB from CONFIGURACOES"));
    q.open();
    const QString copia = PastaEmailBoletos(q.eof() ? QString() : q.value(0).toString().trimmed(), Instalacao::LoginUsuarioLogado()) +
                          NomePdfPixapay(pix, t.t("RM_NOSSONUMERO"));
    // QFile::copy does not overwrite, so a copy already in the folder is used again.
    if (!QFileInfo::exists(copia))
        QFile::copy(pdf, copia);
    AdicionarEmailBoleto(db, e, locacao.toInt(), mesRef, copia, QStringLiteral("BOLETO"));
}

} // namespace

bool TituloGeracao::provedor() const { return BancoPixapay(rotulo); }

// False covers boletos and other banks alike, so the answer tells Pix from boleto only where
// provedor() holds.
bool TituloGeracao::pix() const { return rotulo.contains(QStringLiteral("Pixapay Pix Cobranca")); }

void DefinirFabricaProvedor(FabricaProvedor fabrica) { Fabrica() = std::move(fabrica); }

// Puts " || " before each item once there is text, so without messages the first item starts the
// line.
QString InstrucaoCobranca(const QString &mensagens, const QList<QHash<QString, QVariant>> &itens)
{
    QString texto = mensagens;
    for (const auto &i : itens) {
        if (!texto.isEmpty())
            texto += QStringLiteral(" || ");
        const Currency valor = Valor(i, "DRL_VALOR"), pago = Valor(i, "DRL_VALORPAGO");
        QString v;
        // An unpaid negative item is negated, so that -50.00 prints as 50.00 behind "R$ -".
        // Otherwise the paid amount shows once it reaches the value: of 100.00, a payment of
        // 120.00 shows 120.00, and one of 40.00 still shows 100.00.
        if (pago.isZero() && valor < Currency())
            v = Formatar("R$ -#,##0.00", -valor);
        else if (pago >= valor)
            v = Formatar("R$ #,##0.00", pago);
        else
            v = Formatar("R$ #,##0.00", valor);
        texto += AjustaTamanho(i.value(QStringLiteral("DRL_DESCRICAO")).toString(), 30, QStringLiteral("D"), QStringLiteral("."), false) + u' ' +
                 AjustaTamanho(v, 10, QStringLiteral("E"), QStringLiteral(" "), false);
    }
    return texto;
}

// The three messages become one text in front of the item lines. A daily rate of 0.033 becomes
// 0.99 a month, while the fine percentage passes unchanged.
TaxasCobranca LerTaxasCobranca(const ConfiguracaoConta &cfg, const QList<QHash<QString, QVariant>> &itens)
{
    TaxasCobranca e;
    QStringList mensagens;
    for (const char *m : {"COBRANCAMENSAGEM", "COBRANCAMENSAGEM2", "COBRANCAMENSAGEM3"})
        mensagens << cfg.texto(QString::fromLatin1(m)).trimmed();
    e.instrucao = InstrucaoCobranca(mensagens.join(u' ').trimmed(), itens);
    // The provider takes a monthly rate; the account holds a daily one.
    e.jurosMensal = (cfg.decimal(QStringLiteral("JUROSMORA")) * 30).rounded2();
    e.multa = cfg.decimal(QStringLiteral("MULTAPERC"));
    return e;
}

// The link fills two columns. PdfCobrancaProvedor finds the row by PIX_IDPK and downloads from
// PIX_LINK_URL, so both must be stored. An id that is not a number would become 0.
QList<std::pair<QString, QVariant>> CobrancaCriada::colunas() const
{
    return {{QStringLiteral("PIX_IDPK"), idpk.toLongLong()},
            {QStringLiteral("PIX_TIPO"), tipo},
            {QStringLiteral("PIX_LINK_QRCODE"), link},
            {QStringLiteral("PIX_HASH"), hash},
            {QStringLiteral("PIX_DESCRICAO"), descricao},
            {QStringLiteral("PIX_CHAVE"), chave},
            {QStringLiteral("PIX_LINK_URL"), link},
            {QStringLiteral("LINK_COMPARTILHAMENTO"), compartilhamento}};
}

// `c` is filled from the answer whether or not the call succeeded, so callers must check the
// Desfecho before using it. With unreadable credentials nothing is sent and `c` stays untouched.
Desfecho EnviarCobranca(int conta, bool pix, const DadosCobranca &dados, CobrancaCriada &c)
{
    CredenciaisPixapay credenciais;
    if (Desfecho d = LerCredenciaisPixapay(conta, credenciais); !d.ok())
        return d;
    const std::unique_ptr<ProvedorCobranca> provedor = NovoProvedor(credenciais);
    if (pix) {
        TRetornaPix r;
        const Desfecho d = provedor->CriarCobrancaPix(dados, r);
        // Filled by position: the order must follow the fields of CobrancaCriada, here and for the
        // boleto below.
        c = {r.Idpk, r.PixTipo, r.LinkUrl, r.Hash, r.Descricao, r.Chave, r.LinkCompartilhamento, r.Compartilhado};
        return d;
    }
    TRetornoBoleto r;
    const Desfecho d = provedor->CriarBoleto(dados, r);
    // A boleto has no type, hash or description. Its empty type is what makes PdfCobrancaProvedor
    // take it as not Pix.
    c = {r.Idpk, QString(), r.LinkUrl, QString(), QString(), r.Chave, r.LinkCompartilhamento, r.Compartilhado};
    return d;
}

QString MensagemCobrancaNaoCriada(const QString &titulo, const Desfecho &d)
{
    // Both texts go in with a single arg call, so a "%2" inside the title is not taken for a
    // placeholder.
    QString texto = QStringLiteral("A cobrança do título %1 não foi criada no provedor: %2").arg(titulo, d.mensagem);
    if (d.motivo == MotivoFalha::SemResposta)
        texto += QStringLiteral("\r\rA cobrança pode ter sido criada no provedor: confira no painel antes de gerá-la de novo.");
    return texto;
}

QString MensagemCobrancaNaoGravada(const QString &idpk, const QString &titulo, const QString &erro)
{
    return QStringLiteral("A cobrança %1 foi criada no provedor para o título %2, mas não pôde ser gravada: %3\r\rCancele-a no "
                          "provedor antes de gerar este título de novo.")
        .arg(idpk, titulo, erro);
}

QString PdfCobrancaGravada(const QSqlDatabase &db, const QString &cobranca, bool &pix)
{
    QString locacao, mesRef;
    return PdfDaCobranca(db, cobranca, pix, locacao, mesRef);
}

void TratarTituloProvedor(const QSqlDatabase &db, ExecucaoGeracaoTitulos &e, InterlocutorGeracao &fala, const TituloGeracao &t)
{
    // Runs in every mode, also before a PDF is opened or mailed. No result is read here, so only
    // an exception can stop the title.
    ValidarDadosCobranca(t.t("RM_SACADOENDERECO"), t.t("RM_SACADOBAIRRO"), t.t("RM_SACADOCIDADE"), Valor(t.c, "RM_DOCUMENTOVALOR"),
                         t.c.value(QStringLiteral("RM_DATAVENCIMENTO")).toDate(), t.t("RM_SACADOCEP"), t.t("RM_SACADONOME"),
                         t.t("RM_SACADOCPFCNPJ"));
    if (e.modo == ModoGeracao::Titulos || e.modo == ModoGeracao::Remessa)
        CriarCobranca(db, e, fala, t);
    else
        AbrirOuEnviarPdf(db, e, fala, t);
}

// Returns the stored file while it exists, else downloads it from the charge's link and records
// the new path. An id without a row gives an empty result.
PdfProvedor PdfCobrancaProvedor(const QSqlDatabase &db, const QString &idpk)
{
    const QString numero = idpk.trimmed();
    PdfProvedor r;
    SqlQuery q(db);
    q.setSql(QStringLiteral("select PIX_IDPK, PIX_CAMINHO, RM_LOCACAO, RM_MESREF, PIX_TIPO, PIX_LINK_URL from REMESSA where PIX_IDPK = :IDPK"));
    q.setParam(QStringLiteral("IDPK"), numero.toLongLong());
    q.open();
    if (q.eof())
        return r;
    const bool pix = r.pix = q.asString(QStringLiteral("PIX_TIPO")).trimmed() == u"C";
    r.locacao = q.asString(QStringLiteral("RM_LOCACAO"));
    r.mesRef = q.asString(QStringLiteral("RM_MESREF"));
    r.caminho = q.asString(QStringLiteral("PIX_CAMINHO")).trimmed();
    if (!r.caminho.isEmpty() && QFileInfo::exists(r.caminho))
        return r;
    const QString link = q.asString(QStringLiteral("PIX_LINK_URL")).trimmed();
    QString destino = PastaPdfPixapay(Instalacao::PastaExecutavel(), pix) + NomeDownloadPdfPixapay(link);
    // The name is derived from the link, which need not end in ".pdf".
    if (!destino.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        destino += QStringLiteral(".pdf");
    const bool baixado = BaixarArquivoUrl(link, destino);
    SqlQuery u(db);
    // A failed download empties the path, so the row does not go on naming a file that is gone,
    // and the next call tries the link again.
    u.setSql(QStringLiteral("update REMESSA set PIX_CAMINHO = :CAMINHO where PIX_IDPK = :IDPK"));
    u.setParam(QStringLiteral("CAMINHO"), baixado ? destino : QString());
    u.setParam(QStringLiteral("IDPK"), numero.toLongLong());
    u.execSql();
    r.caminho = baixado ? destino : QString();
    return r;
}
