/*
 * Runs the printing and e-mailing of stored titles chosen in a grid. A run first turns the grid's
 * current row and the mode into a list of titles, then splits it: provider titles are handled
 * through the provider's own PDF, the others are rebuilt from their stored row, items and account
 * settings into a slip. Slips end in previews grouped by layout, or in PDF files attached to lines
 * of the e-mail centre's list. The object keeps account settings, main settings and the user's
 * answer about overdue titles, so that titles of one run share them; both entry points clear that
 * answer before building slips.
 */
#include "collection/CorridaBoletos.h"

#include "boleto/UBoletoTitulo.h"
#include "collection/ArquivosRemessa.h"
#include "collection/BoletoDoTitulo.h"
#include "collection/CobrancasProvedor.h"
#include "collection/QuitacaoTitulos.h"
#include "collection/UCobrancaBancariaSegudaVia.h"
#include "collection/ValorAtualizado.h"
#include "common/data/ChaveNossoNumero.h"
#include "common/forms/CentralEnvioEmail.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Instalacao.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSet.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/Dialogos.h"

#include <QFile>
#include <QFileInfo>

#include <map>
#include <memory>

namespace {

// Provider titles carry this name in RM_REMESSANOME, where others have their remittance file's
// name; TituloDoProvedor tells them apart by it.
const QString Provedor = QStringLiteral("Pixapay");

QString Texto(const SqlQuery &q, const char *campo) { return q.asString(QString::fromLatin1(campo)); }

// Any outcome other than the Yes button counts as no.
bool Sim(const QString &pergunta)
{
    return Dialogos::MessageDlg(pergunta, Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao) == Dialogos::Sim;
}

// The message lines of a stored title, from one of three sources: its own
// instruction lines; else, with a rental, the rental's choice (the account's
// messages with address and rental code, or the rental's own message, or the
// rental line); else the account's messages.
void Mensagens(const QSqlDatabase &db, const ConfiguracaoConta &cfg, const SqlQuery &titulo, DadosBoleto &dados)
{
    const auto texto = [&cfg](const char *chave) { return cfg.texto(QString::fromLatin1(chave)); };
    // Adding a line does not count it: `contagem` is raised separately, so lines can be shown
    // without entering linhasMensagem.
    const auto linha = [&dados](const QString &t, bool informativo = false) { dados.mensagens << LinhaMensagemBoleto{t, informativo}; };
    const QStringList proprias = {Texto(titulo, "RM_INSTRUCAO_1"), Texto(titulo, "RM_INSTRUCAO_2"), Texto(titulo, "RM_INSTRUCAO_3")};
    // True while all three instructions are empty; one filled instruction is enough to set aside
    // the rental's and the account's messages.
    bool semProprias = true;
    for (const QString &p : proprias)
        semProprias = semProprias && p.isEmpty();
    // Stays 0 when the title's own instructions are used. With account messages it counts the
    // filled ones: messages 1 and 3 filled give 2.
    int contagem = 0;
    // Messages 2 and 3 are skipped when blank but added as stored, untrimmed. Called after message
    // 1 so the lines keep their order.
    const auto demais = [&] {
        for (const char *chave : {"COBRANCAMENSAGEM2", "COBRANCAMENSAGEM3"})
            if (!texto(chave).trimmed().isEmpty()) {
                linha(texto(chave));
                ++contagem;
            }
    };
    if (!semProprias) {
        for (const QString &p : proprias)
            if (!p.isEmpty())
                linha(p);
    } else if (dados.locacao > 0) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select LO.LO_CODIGO, LO.LO_COBRANCAMENSCONF, LO.LO_COBRANCAMENSAGEM, IM.IM_ENDERECO from LOCACOES LO "
                                "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL where LO.LO_CODIGO = :PLOCACAO"));
        q.setParam(QStringLiteral("PLOCACAO"), dados.locacao);
        q.open();
        const QString codigo = Texto(q, "LO_CODIGO");
        const QString endereco = Texto(q, "IM_ENDERECO");
        const QString linhaLocacao = QStringLiteral("Locação ") + codigo + QStringLiteral(" - ") + endereco;
        // Anything but "N", an empty setting included, means the account's messages.
        if (Texto(q, "LO_COBRANCAMENSCONF").trimmed() != QLatin1String("N")) {
            if (!texto("COBRANCAMENSAGEM").trimmed().isEmpty()) {
                // Address and code go before the message in the same line. With both settings on,
                // "Rua A" and rental 12 give " / Rua A", a break, "Locação 12.", a break, then the
                // message.
                QString l;
                if (texto("COBRANCAAPARECERENDERECO") == QLatin1String("S"))
                    l += QStringLiteral(" / ") + endereco;
                if (texto("COBRANCAAPARECERCODLOCACAO") == QLatin1String("S"))
                    l += QStringLiteral("\r\nLocação ") + codigo + QStringLiteral(".\r\n");
                linha(l + texto("COBRANCAMENSAGEM"));
                contagem = 1;
            } else {
                // Stands in for the missing first message without being counted, so linhasMensagem
                // then covers messages 2 and 3 alone.
                linha(linhaLocacao, true);
            }
            demais();
        } else {
            const QString propria = Texto(q, "LO_COBRANCAMENSAGEM");
            if (!propria.isEmpty())
                linha(propria);
            else
                linha(linhaLocacao, true);
            // Counts as one line whether the rental's own message or the rental line was used,
            // unlike the account branch above.
            contagem = 1;
        }
    } else {
        if (!texto("COBRANCAMENSAGEM").trimmed().isEmpty()) {
            linha(texto("COBRANCAMENSAGEM"));
            contagem = 1;
        }
        demais();
    }
    dados.linhasMensagem = contagem;
}

} // namespace

bool TituloDoProvedor(const TituloDaCorrida &t) { return t.remessaNome == Provedor; }

// The prefix test takes in every status that begins with "BAIXADO", whatever follows it;
// "LIQUIDADO" must match whole.
bool TituloBaixadoOuLiquidado(const TituloDaCorrida &t)
{
    return t.situacao.startsWith(QLatin1String("BAIXADO")) || t.situacao == QLatin1String("LIQUIDADO");
}

// Decides whether `t` belongs to the same booklet as the current title: same file, same payer and
// still active. Titles without a file name match one another across accounts.
bool TituloDoCarne(const TituloDaCorrida &atual, const TituloDaCorrida &t)
{
    // A file name is unique within its account only.
    const bool mesmoArquivo = t.remessaNome == atual.remessaNome && (t.remessaNome.isEmpty() || t.chave.conta == atual.chave.conta);
    return mesmoArquivo && t.sacadoNome == atual.sacadoNome && t.situacao == QLatin1String("ATIVO");
}

// Texts are trimmed here because the tests on status, file name and origin compare them exactly.
TituloDaCorrida TituloDaLinha(const ds::DataSet &d)
{
    const auto texto = [&d](const char *campo) { return d.field(QString::fromLatin1(campo)).asString().trimmed(); };
    return {{d.field(QStringLiteral("RM_CONTA")).asInteger(), texto("RM_NOSSONUMERO")},
            texto("RM_SITUACAO"),
            texto("RM_REMESSANOME"),
            texto("RM_ORIGEM"),
            texto("RM_SACADONOME"),
            d.field(QStringLiteral("RM_LOCACAO")).asInteger()};
}

CorridaBoletos::CorridaBoletos(const QSqlDatabase &db, QWidget *dono)
    : m_db(db)
    , m_dono(dono)
{
}

// Answers nullopt when there is nothing to run, either because the grid is empty, the user
// declined or no title qualified; the last case has already been told to the user. Callers then
// stop without a message.
std::optional<QList<TituloDaCorrida>> CorridaBoletos::escolher(ds::DataSet &titulos, ModoImpressao modo)
{
    if (!titulos.isActive() || titulos.isEmpty())
        return std::nullopt;
    // Read before the walk below moves the cursor, since the booklet is defined by the row the
    // user stands on.
    const TituloDaCorrida atual = TituloDaLinha(titulos);
    // A booklet skips the question because TituloDoCarne accepts active titles alone.
    if (modo != ModoImpressao::Carne && TituloBaixadoOuLiquidado(atual)
        && !Sim(QStringLiteral("Título baixado ou liquidado. Deseja gerar o título assim mesmo?")))
        return std::nullopt;
    QList<TituloDaCorrida> selecionados;
    if (modo == ModoImpressao::Unico) {
        selecionados << atual;
    } else {
        // The walk uses the screen's own data set. Controls are disabled so the grid does not
        // follow it, and the bookmark puts the user back on his row before they are enabled again.
        const ds::Bookmark marca = titulos.bookmark();
        titulos.disableControls();
        for (titulos.first(); !titulos.eof(); titulos.next()) {
            const TituloDaCorrida t = TituloDaLinha(titulos);
            if (modo == ModoImpressao::Carne ? TituloDoCarne(atual, t) : !TituloBaixadoOuLiquidado(t))
                selecionados << t;
        }
        titulos.gotoBookmark(marca);
        titulos.enableControls();
    }
    if (selecionados.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Nenhum registro para ser gerado. Verifique a seleção."), QStringLiteral("Informação"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return std::nullopt;
    }
    // Outside a run over all titles a provider title is the whole run.
    if (modo != ModoImpressao::Todos && TituloDoProvedor(atual))
        return QList<TituloDaCorrida>{atual};
    return selecionados;
}

// Returns how many titles were handled, provider ones included, or 0 when nothing was chosen.
int CorridaBoletos::Visualizar(ds::DataSet &titulos, ModoImpressao modo)
{
    const auto escolhidos = escolher(titulos, modo);
    if (!escolhidos)
        return 0;
    QList<TituloDaCorrida> selecionados = *escolhidos;
    // A provider title is the provider's own PDF, opened as the walk meets it.
    for (const TituloDaCorrida &t : selecionados)
        if (TituloDoProvedor(t))
            AbrirPdfProvedor(t.chave.nossoNumero);
    // Counted before the removal below, as the result still has to include them.
    const int provedores = int(std::count_if(selecionados.cbegin(), selecionados.cend(), [](const TituloDaCorrida &t) { return TituloDoProvedor(t); }));
    selecionados.removeIf([](const TituloDaCorrida &t) { return TituloDoProvedor(t); });
    // Forgets the answer of the previous run, so the question about overdue titles is asked
    // afresh.
    m_atualizarVencidos.reset();
    // One preview per layout, in the order the layouts first came.
    std::vector<std::unique_ptr<TBoletoTitulo>> previas;
    TBoletoTitulo titulo;
    for (const TituloDaCorrida &t : selecionados) {
        MontarTitulo(titulo, t.chave);
        // Titles with layouts A, B, A give two previews: the first with two slips, the second with
        // one.
        auto previa = std::find_if(previas.begin(), previas.end(), [&titulo](const auto &p) { return p->BoletoLayout == titulo.BoletoLayout; });
        if (previa == previas.end()) {
            previas.push_back(std::make_unique<TBoletoTitulo>());
            // Taken again from end(), because push_back may move the vector's storage and
            // invalidate the iterator found before.
            previa = previas.end() - 1;
        }
        (*previa)->Assign(titulo);
        (*previa)->BoletoLayout = titulo.BoletoLayout;
        (*previa)->AdicionarBoleto();
    }
    // Previews open after all slips are gathered; opened earlier, they would miss later slips of
    // the same layout.
    for (const auto &p : previas)
        p->Visualizar(m_dono);
    return int(selecionados.size()) + provedores;
}

namespace {

// Two titles of one document number in one run would share a name: a taken
// name gets "_2", "_3"… before ".PDF", so no PDF overwrites another's.
QString NomeLivre(const QString &pasta, const QString &nome)
{
    QString livre = nome;
    // "BOLETO15_101530.PDF" becomes "BOLETO15_101530_2.PDF" when taken. The name must end in a
    // four-character extension. Since the test looks at the disk, a title's PDF has to be written
    // before the next title's name is chosen.
    for (int n = 2; QFileInfo::exists(pasta + livre); ++n)
        livre = nome.left(nome.size() - 4) + u'_' + QString::number(n) + nome.right(4);
    return livre;
}

} // namespace

QString CorridaBoletos::pastaEmail()
{
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("select CF_NOMEIMOB from CONFIGURACOES"));
    q.open();
    return PastaEmailBoletos(q.eof() ? QString() : q.value(0).toString().trimmed(), Instalacao::LoginUsuarioLogado());
}

// Returns the number of lines added to the e-mail list, which can be lower than the number of
// titles: adicionarEmail leaves out those without a recipient, address or file.
int CorridaBoletos::Enviar(ds::DataSet &titulos, ModoImpressao modo, const EnvioEmail &envio)
{
    const auto escolhidos = escolher(titulos, modo);
    if (!escolhidos || !envio.central)
        return 0;
    // Cleared here as in Visualizar, since MontarTitulo may ask about overdue titles in this run
    // too.
    m_atualizarVencidos.reset();
    const QString pasta = pastaEmail();
    QString sufixo = Relogio::Agora().toString(QStringLiteral("HHmmss"));
    const QDate hoje = Relogio::Hoje();
    int linhas = 0;
    // The booklet's slips go out in one PDF, under its last title.
    TBoletoTitulo carne;
    // Remains empty when no slip joined the booklet, for example in a run of provider titles only;
    // nothing is printed after the loop then.
    std::optional<ChaveTitulo> ultimoDoCarne;
    QString nomeDoCarne;
    for (const TituloDaCorrida &t : *escolhidos) {
        if (TituloDoProvedor(t)) {
            // Without the provider option the PDF is opened on screen and adds no e-mail line.
            if (!envio.provedor) {
                AbrirPdfProvedor(t.chave.nossoNumero);
                continue;
            }
            const PdfProvedor pdf = PdfCobrancaProvedor(m_db, t.chave.nossoNumero);
            const QString tipo = pdf.pix ? QStringLiteral("PixapayPixCobranca") : QStringLiteral("PixapayBoleto");
            // Taken again for each provider title, as a fetch may take time; slips later in the
            // run use the newer time as well.
            sufixo = Relogio::Agora().toString(QStringLiteral("HHmmss"));
            const QString copia = pasta + NomeArquivoLocal(tipo + hoje.toString(QStringLiteral("yyyyMM")) + u'-' + t.chave.nossoNumero + u'_' + sufixo
                                                           + QStringLiteral(".PDF"));
            // With no PDF, or when the copy fails, the file is missing, and adicionarEmail's check
            // on the attachment keeps the title out of the list.
            if (!pdf.caminho.isEmpty() && !QFileInfo::exists(copia))
                QFile::copy(pdf.caminho, copia);
            // The result is a bool, so it adds 1 for a line included and 0 for a title left out.
            linhas += adicionarEmail(envio, t.chave, copia, tipo);
            continue;
        }
        // A fresh object per title, so no slip added for an earlier title is printed in this one's
        // file.
        TBoletoTitulo titulo;
        MontarTitulo(titulo, t.chave);
        const bool contaReceber = t.origem == QLatin1String("CONTA REC");
        const QString nome = NomeLivre(pasta, NomeArquivoLocal((contaReceber ? QStringLiteral("CR - BOLETO") + hoje.toString(QStringLiteral("yyyyMM")) + u'-'
                                                            : QStringLiteral("BOLETO"))
                                              + titulo.NumeroDocumento.trimmed() + u'_' + sufixo + QStringLiteral(".PDF")));
        // Here the slip is printed to its own file at once, before its e-mail line is added,
        // because adicionarEmail refuses an attachment that does not exist yet.
        if (envio.porTitulo || modo == ModoImpressao::Unico) {
            titulo.AdicionarBoleto();
            titulo.Imprimir(pasta + nome);
            linhas += adicionarEmail(envio, t.chave, pasta + nome, QStringLiteral("BOLETO"));
        } else {
            // The layout is set separately after Assign, as Visualizar does. It is replaced with
            // each slip, so the booklet prints in the layout of its last title.
            const TBoletoLayout layout = titulo.BoletoLayout;
            carne.Assign(titulo);
            carne.BoletoLayout = layout;
            carne.AdicionarBoleto();
            ultimoDoCarne = t.chave;
            nomeDoCarne = nome;
        }
    }
    // Printed once, after the last slip has joined. Recipient, reference month and file name come
    // from the last title, so a booklet of twelve slips adds one line.
    if (ultimoDoCarne) {
        carne.Imprimir(pasta + nomeDoCarne);
        linhas += adicionarEmail(envio, *ultimoDoCarne, pasta + nomeDoCarne, QStringLiteral("BOLETO"));
    }
    return linhas;
}

// Adds one line to the e-mail centre's list and tells whether it did. A missing title, recipient,
// mark or address leaves the title out silently; only a missing file is reported.
bool CorridaBoletos::adicionarEmail(const EnvioEmail &envio, const ChaveTitulo &chave, const QString &anexo, const QString &tipo)
{
    SqlQuery t(m_db);
    t.setSql(QStringLiteral("select RM_ORIGEM, RM_LOCACAO, RM_CONTARECEBER, RM_MESREF, RM_SACADONOME, RM_DOCUMENTONUMERO from REMESSA RM where ")
             + CondicaoChaveTitulo(QStringLiteral("RM.RM_CONTA"), QStringLiteral("RM.RM_NOSSONUMERO")));
    t.setParam(QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(chave));
    t.open();
    if (t.eof())
        return false;
    const QString origem = Texto(t, "RM_ORIGEM").trimmed();
    const bool locacao = origem == QLatin1String("LOCACAO");
    const int codigoLocacao = t.asInteger(QStringLiteral("RM_LOCACAO"));
    const bool contaReceber = origem == QLatin1String("CONTA REC");
    // The recipient: a rental's tenant (the rental's bank address first), a
    // receivable's own client, else the one client of the payer's name.
    SqlQuery c(m_db);
    if (locacao) {
        c.setSql(QStringLiteral("select CL.CL_CODIGO, CL.CL_EMAIL, LO.LO_EMAILPELOBANCOENDERECO, LO.LO_ENVIARBOLETOPOREMAIL from LOCACOES LO "
                                "join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO where LO.LO_CODIGO = :PCODIGO"));
        c.setParam(QStringLiteral("PCODIGO"), codigoLocacao);
    } else if (envio.somenteMarcados) {
        // The mark for sending by e-mail is a rental's setting, so a run limited to marked ones
        // leaves out every other origin.
        return false;
    } else if (contaReceber) {
        c.setSql(QStringLiteral("select CL.CL_CODIGO, CL.CL_EMAIL from CONTASRECEBER CR join CLIENTES CL on CL.CL_CODIGO = CR.CR_CLIENTE "
                                "where CR.CR_CONTA = :PCODIGO"));
        c.setParam(QStringLiteral("PCODIGO"), t.asInteger(QStringLiteral("RM_CONTARECEBER")));
    } else {
        // The count rules out shared names: with two clients of the same name no row comes back,
        // rather than a slip going to the wrong one.
        c.setSql(QStringLiteral("select CL.CL_CODIGO, CL.CL_EMAIL from CLIENTES CL where CL.CL_NOME = :PNOME and "
                                "(select count(*) from CLIENTES H where H.CL_NOME = :PNOME) = 1"));
        c.setParam(QStringLiteral("PNOME"), Texto(t, "RM_SACADONOME"));
    }
    c.open();
    if (c.eof())
        return false;
    // The rental test must come first, since the other two queries do not select this column.
    if (locacao && envio.somenteMarcados && Texto(c, "LO_ENVIARBOLETOPOREMAIL").trimmed() != QLatin1String("S"))
        return false;
    // The rental's bank address wins; the client's own address is used when it is blank.
    QString email = locacao ? Texto(c, "LO_EMAILPELOBANCOENDERECO").trimmed() : QString();
    if (email.isEmpty())
        email = Texto(c, "CL_EMAIL").trimmed();
    if (email.isEmpty())
        return false;
    // Checked after the address, so the user is warned only about titles that would otherwise have
    // been sent.
    if (!QFileInfo::exists(anexo)) {
        Dialogos::ShowMessage(QStringLiteral("O título %1 de %2 não foi incluído no envio: o arquivo do boleto não foi gerado.")
                                  .arg(Texto(t, "RM_DOCUMENTONUMERO").trimmed(), Texto(t, "RM_SACADONOME").trimmed()));
        return false;
    }
    SqlQuery cfg(m_db);
    cfg.setSql(QStringLiteral("select CF_BOLETOASSUNTORECIBO, CF_BOLETOMENSAGEM, CF_CONTASRECEBERASSUNTO, CF_CONTASRECEBERMENSAGEM from CONFIGURACOES"));
    cfg.open();
    ds::MemDataSet &lista = envio.central->ListaEmails();
    lista.append();
    const auto campo = [&lista](const char *nome) -> ds::Field & { return lista.field(QString::fromLatin1(nome)); };
    // Rental lines alone carry the rental code and reference month; for other origins these fields
    // are left unset.
    if (locacao) {
        campo("CE_CODIGO").setValue(codigoLocacao);
        campo("CE_REFERENCIA").setValue(Texto(t, "RM_MESREF"));
        campo("CE_LOCACAO").setValue(codigoLocacao);
    }
    // Column 0 is CL_CODIGO in all three recipient queries; keep it first when changing them.
    campo("CE_CLIENTES").setValue(c.value(0));
    campo("CL_NOME").setValue(Texto(t, "RM_SACADONOME"));
    campo("CE_EMAIL").setValue(email);
    campo("CE_ANEXO").setValue(anexo);
    // Receivables have their own subject and message; rentals and all other origins share the
    // slip's. Both stay empty without a settings row.
    campo("CE_ASSUNTO").setValue(cfg.eof() ? QString() : Texto(cfg, contaReceber ? "CF_CONTASRECEBERASSUNTO" : "CF_BOLETOASSUNTORECIBO"));
    campo("CE_MENSAGEM").setValue(cfg.eof() ? QString() : Texto(cfg, contaReceber ? "CF_CONTASRECEBERMENSAGEM" : "CF_BOLETOMENSAGEM"));
    campo("CE_TIPO").setValue(tipo);
    lista.post();
    return true;
}

// For a provider title the our-number field holds the charge's PIX_IDPK, which is why callers pass
// nossoNumero here.
void CorridaBoletos::AbrirPdfProvedor(const QString &idpk)
{
    const PdfProvedor pdf = PdfCobrancaProvedor(m_db, idpk);
    // A failed fetch has already said why.
    if (pdf.caminho.isEmpty())
        return;
    if (!QFileInfo::exists(pdf.caminho)) {
        Dialogos::ShowMessage(QStringLiteral("O arquivo que esta tentando imprimir não existe, verifique na pasta: ") + pdf.caminho + u'!');
        return;
    }
    AreaTrabalho::Abrir(pdf.caminho);
}

// Rebuilds a stored title into `titulo`: the row, messages and items go into a DadosBoleto,
// MontarBoletoTitulo fills the slip from it with the two hooks below, and the barcode and typeable
// line are then computed and stored. Throws when the title no longer exists, which ends the
// caller's run.
void CorridaBoletos::MontarTitulo(TBoletoTitulo &titulo, const ChaveTitulo &chave, UsoBoleto uso)
{
    SqlQuery q(m_db);
    // By the title's indexed key (account and our-number).
    q.setSql(QStringLiteral("select * from REMESSA RM where ") + CondicaoChaveTitulo(QStringLiteral("RM.RM_CONTA"), QStringLiteral("RM.RM_NOSSONUMERO")));
    q.setParam(QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(chave));
    q.open();
    if (q.eof())
        throw std::runtime_error(QStringLiteral("O título %1 da conta %2 não existe mais.").arg(chave.nossoNumero).arg(chave.conta).toStdString());
    // A run reads each account's settings once.
    auto lida = m_contas.find(chave.conta);
    if (lida == m_contas.end())
        lida = m_contas.emplace(chave.conta, ContaBoleto::Ler(m_db, chave.conta)).first;
    const ContaBoleto &conta = lida->second;
    const ConfiguracaoConta &cfg = conta.conta;

    DadosBoleto dados;
    dados.nossoNumero = Texto(q, "RM_NOSSONUMERO");
    dados.sacadoNome = Texto(q, "RM_SACADONOME");
    dados.sacadoTipoPessoa = Texto(q, "RM_SACADOTIPOPESSOA");
    dados.sacadoCpfCnpj = Texto(q, "RM_SACADOCPFCNPJ");
    dados.sacadoEndereco = Texto(q, "RM_SACADOENDERECO");
    // Trimmed before the cut, so leading blanks do not take up the eight characters; the state is
    // cut to two the same way.
    dados.sacadoCep = Texto(q, "RM_SACADOCEP").trimmed().left(8);
    dados.sacadoCidade = Texto(q, "RM_SACADOCIDADE");
    dados.sacadoEstado = Texto(q, "RM_SACADOESTADO").trimmed().left(2);
    dados.sacadoBairro = Texto(q, "RM_SACADOBAIRRO");
    dados.sacadoEmail = Texto(q, "RM_SACADOEMAIL");
    dados.valorDocumento = q.asCurrency(QStringLiteral("RM_DOCUMENTOVALOR"));
    dados.valorDesconto = q.asCurrency(QStringLiteral("RM_DOCUMENTODESCONTO"));
    dados.dataDocumento = q.asDate(QStringLiteral("RM_DOCUMENTODATA"));
    dados.dataVencimento = q.asDate(QStringLiteral("RM_DATAVENCIMENTO"));
    const bool contaReceber = Texto(q, "RM_ORIGEM").trimmed() == QLatin1String("CONTA REC");
    // Receivables show a prefix: number 1234 becomes "CR - 1234".
    dados.numeroDocumento = (contaReceber ? QStringLiteral("CR - ") : QString()) + Texto(q, "RM_DOCUMENTONUMERO").trimmed();
    dados.locacao = q.asInteger(QStringLiteral("RM_LOCACAO"));
    // Must follow the assignment of dados.locacao, by which Mensagens chooses between the rental's
    // and the account's messages.
    Mensagens(m_db, cfg, q, dados);

    // Read with the first title and kept, so later titles do not query the main settings again.
    if (!m_principal) {
        SqlQuery principal(m_db);
        principal.setSql(QStringLiteral("select CF_RECIBO_DESCRIMINAR, CF_MOSTRARJUROSMULTADESCRICAO from CONFIGURACOES"));
        principal.open();
        m_principal = std::make_pair(Texto(principal, "CF_RECIBO_DESCRIMINAR").trimmed() == QLatin1String("S"),
                                     RemoveAcentos(Texto(principal, "CF_MOSTRARJUROSMULTADESCRICAO")));
    }
    const bool discriminar = m_principal->first;
    const QString mostraJurosMulta = m_principal->second;
    const bool liquido = cfg.texto(QStringLiteral("COBRANCALANCARVALORLIQUIDO")) == QLatin1String("S");

    SqlQuery itens(m_db);
    itens.setSql(QStringLiteral("select RI_DESCRICAO, RI_VALOR, RI_VALORPAGO from REMESSAITEM RI where ")
                 + CondicaoChaveTitulo(QStringLiteral("RI.RI_CONTA"), QStringLiteral("RI.RI_NOSSONUMERO")) + QStringLiteral(" order by RI.RI_ITEM"));
    itens.setParam(QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(chave));
    itens.open();
    for (; !itens.eof(); itens.next()) {
        const Currency valor = itens.asCurrency(QStringLiteral("RI_VALOR"));
        const Currency pago = itens.asCurrency(QStringLiteral("RI_VALORPAGO"));
        // Amount taken from the receipt: the item's full value when the receipt is itemised, else
        // what was paid.
        const Currency peloRecibo = discriminar ? valor : pago;
        // With value 100, paid 80 and no itemising, an account posting net values gives 80, 80 and
        // 100; any other account gives 100, 100 and 100. With paid 120, the latter gives 120, 100
        // and 120.
        dados.itens << ItemBoleto{Texto(itens, "RI_DESCRICAO"), valor > pago && !liquido ? valor : peloRecibo, !liquido ? valor : peloRecibo,
                                  qMax(valor, pago)};
    }

    VariacoesBoleto variacoes;
    variacoes.moraAcimaDeDias = 0;
    const QDate vencimento = dados.dataVencimento;
    // Adjusts payment place and fine by bank, so it needs the bank already set on the title. Banks
    // other than 104, 756 and 041 leave it unchanged.
    variacoes.depoisDoBanco = [vencimento](TBoletoTitulo &t, const ContaBoleto &c) {
        const QString banco = t.Cedente.ContaBancaria.Banco.Codigo();
        if (banco == QLatin1String("104"))
            t.LocalPagamento = QStringLiteral("PREFERENCIALMENTE NAS CASAS LOTÉRICAS ATÉ O VALOR LIMITE");
        if (banco != QLatin1String("756") && banco != QLatin1String("041"))
            return;
        // 756 like 085 and 104; 041 takes the setting whatever it holds.
        const Currency multa = c.conta.decimal(QStringLiteral("MULTAPERCBANCO"));
        // A zero fine is written as plain "0" so the comparison below recognises it.
        const QString texto = multa.isZero() ? QStringLiteral("0") : multa.toBr();
        if (banco == QLatin1String("041") || texto != QLatin1String("0")) {
            // Separators are dropped along with any other sign: a text of "2,00" would become
            // "200".
            t.PercentualMulta = RemoveNaoNumericos(texto);
            t.DataMulta = vencimento.addDays(c.conta.inteiro(QStringLiteral("MULTADIASBANCO")));
        } else {
            // Reached by bank 756 without a fine: the percentage is all zeros and the date lies
            // twelve days before today, independent of the due date.
            t.PercentualMulta = QStringLiteral("000000000000000");
            t.DataMulta = Relogio::Hoje().addDays(-12);
        }
    };
    // `chave` is captured by reference, which holds because the hook is used within this call; do
    // not keep `variacoes` beyond it.
    variacoes.antesDasLinhas = [this, &chave, mostraJurosMulta, vencimento, uso](TBoletoTitulo &t, const ContaBoleto &) {
        t.MostraInstrucaoTituloValorJurosMulta = mostraJurosMulta;
        // Remittance use skips this, so a file keeps the stored due date and value and no question
        // interrupts it.
        if (uso == UsoBoleto::Impressao)
            atualizarVencido(t, chave, vencimento);
    };
    // Has to run before the barcode is computed, so that a due date and value changed by the
    // overdue hook enter the code and the line.
    MontarBoletoTitulo(titulo, m_db, conta, dados, uso, variacoes);

    // The barcode and line go on this title only; a refused update is ignored.
    QString codigo, linha;
    try {
        codigo = titulo.GetCodigoBarra();
        linha = titulo.GetLinhaDigitavel();
    } catch (const std::exception &e) {
        // A file is written whole or not at all.
        if (uso == UsoBoleto::Remessa)
            throw;
        // Outside a remittance the user is warned and the slip goes on without the part that
        // failed.
        Dialogos::MessageBox(QString::fromUtf8(e.what()), QStringLiteral("Atenção (Boleto)"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
    }
    // When neither could be computed, the texts already stored in the title are left as they are.
    if (!codigo.isEmpty() || !linha.isEmpty()) {
        try {
            SqlQuery u(m_db);
            u.setSql(QStringLiteral("update REMESSA RM set RM_LINHADIGITAVEL = :PLINHA, RM_NUMEROCODIGODEBARRAS = :PCODIGO where ")
                     + CondicaoChaveTitulo(QStringLiteral("RM.RM_CONTA"), QStringLiteral("RM.RM_NOSSONUMERO")));
            u.setParam(QStringLiteral("PLINHA"), linha);
            u.setParam(QStringLiteral("PCODIGO"), codigo);
            u.setParam(QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(chave));
            u.execSql();
        } catch (const std::exception &) {
        }
    }
}

// Offers new date and value for an overdue slip and answers whether they were applied. The changes
// go to the slip object; the stored due date and value are not written here.
bool CorridaBoletos::atualizarVencido(TBoletoTitulo &titulo, const ChaveTitulo &chave, const QDate &vencimento)
{
    const QDate hoje = Relogio::Hoje();
    // A title due today is not overdue, and one without a valid due date is left alone.
    if (!vencimento.isValid() || hoje <= vencimento)
        return false;
    // Unset means not yet asked. Three overdue titles bring this question once, and after a yes
    // the dialog below opens for each of the three.
    if (!m_atualizarVencidos)
        m_atualizarVencidos = Sim(QStringLiteral("Deseja gerar o(s) título(s) com data e valor atualizados?"));
    if (!*m_atualizarVencidos)
        return false;
    const RegrasAtraso regras = LerRegrasAtraso(m_db, chave.conta, titulo.NumeroDocumento);
    // The dialog starts from the original value and due date plus the value updated to today.
    TFrm_CobrancaBancaria_SegundaVia segundaVia(titulo.ValorDocumento, vencimento,
                                                ValorAtualizadoTitulo(titulo.ValorDocumento, vencimento, hoje, regras), m_dono);
    // Cancelling affects this title alone: it keeps its original date and value, and the next
    // overdue one still gets its dialog.
    if (segundaVia.exec() != QDialog::Accepted)
        return false;
    // Taken from the dialog rather than from the calculation above, so what was confirmed there is
    // what the slip carries.
    titulo.DataVencimento = segundaVia.DataVencimento;
    titulo.ValorDocumento = segundaVia.ValorDocumento;
    return true;
}
