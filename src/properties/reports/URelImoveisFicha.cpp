/*
 * Prints a sheet for each property of a dataset as a fixed stack of detail bands, starting a new
 * page for each code. The constructor lays the bands out once, with plain columns bound as fields
 * and the rest left as empty labels. When printing starts, LerDetalhes loads the characteristics
 * rows into m_detalhes. RLDetailGrid1BeforePrint then fills the labels for the current row from
 * that hash, so the loading has to come first, and CarregarFoto fetches the picture of the same
 * property.
 */
#include "properties/reports/URelImoveisFicha.h"

#include "common/data/Selecao.h"
#include "common/data/UDM.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "properties/photos/LocaisFotos.h"
#include "properties/reports/FonteRelatorio.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QImage>

namespace {

// The width that memos and name lines fill. The picture ends on the same edge: 500 + 218 = 718.
constexpr qreal Largura = 718;

// The width is fixed, so a long text cannot run into the field beside it. The label is returned
// because some callers pass an empty text and fill it for each row.
rel::Rotulo *Rotulo(rel::Banda *b, qreal x, qreal y, qreal w, const QString &texto, bool negrito = false)
{
    auto *r = b->adicionar<rel::Rotulo>(QRectF(x, y, w, 14), texto);
    r->setAjustarLargura(false);
    r->setFonte(ArialRelatorio(11, negrito));
    return r;
}

// A caption and, beside it, a field of the row.
void Campo(rel::Banda *b, qreal x, qreal y, qreal wRotulo, qreal wValor, const char *rotulo, const char *campo)
{
    // The value starts where the caption's width ends, so wRotulo has to be wide enough for the
    // bold caption.
    Rotulo(b, x, y, wRotulo, QString::fromUtf8(rotulo), true);
    auto *t = b->adicionar<rel::TextoCampo>(QRectF(x + wRotulo, y, wValor, 14), QString::fromLatin1(campo));
    t->setAjustarLargura(false);
    t->setFonte(ArialRelatorio(11));
}

rel::Rotulo *Titulo(rel::Banda *b, qreal x, qreal y, const QString &texto)
{
    auto *r = b->adicionar<rel::Rotulo>(QRectF(x, y, 300, 16), texto);
    r->setFonte(ArialRelatorio(13, true));
    return r;
}

// A memo of the row under its heading, in a band of its own that grows.
rel::Memo *MemoCampo(rel::Banda *b, qreal y, const char *campo)
{
    auto *m = b->adicionar<rel::Memo>(QRectF(0, y, Largura, 14));
    m->setCampo(QString::fromLatin1(campo));
    m->setFonte(ArialRelatorio(11));
    return m;
}

// The internal data, three columns of caption and field.
const std::pair<const char *, const char *> CamposOutros[] = {
    {"Fones:", "Fones"},
    {"Data Cadastro:", "IM_DATACADASTRO"},
    {"Data Alteração:", "IM_DATAATUALIZACAO"},
    {"Referência:", "IM_REFERENCIA"},
    {"Captador:", "IM_CAPTADORAUXILIAR"},
    {"Exclusividade:", "IM_EXCLUSIVIDADE"},
    {"Novo:", "IM_NOVO"},
    {"Visitas Acomp.:", "IM_VISITASACOMPANHADAS"},
    {"Garagem:", "IM_GARAGEM"},
    {"Placa Vende:", "IM_PLACA_VENDE"},
    {"Placa Aluga:", "IM_PLACA_ALUGA"},
    {"Estado:", "IM_ESTADO"},
    {"Chaves com:", "CHAVESCOM"},
    {"Finalidade:", "IM_FINALIDADE"},
    {"Aceita Financiamento:", "IM_ACEITAFINANCIAMENTO"},
    {"Aceita Permuta:", "IM_ACEITAPERMUTA"},
    {"Número das Chaves:", "IM_CHAVENUMERO"},
};

// The names, too long for a third of the line: each whole on a line of its own.
const std::pair<const char *, const char *> NomesOutros[] = {
    {"Agenciador:", "CO_NOME"},
    {"Agência:", "AC_NOME"},
    {"Empreend.:", "EM_NOME"},
    {"Proprietário:", "CL_NOME"},
};

} // namespace

// Groups the codes by the table that belongs to their type, then reads each table in batches. A
// property whose type has no table, or that has no row in it, is simply missing from the result,
// so a caller has to be ready for a code without an entry.
QHash<int, ValoresLinha> LerDetalhesImoveis(const QSqlDatabase &db, const QList<std::pair<int, QString>> &imoveis)
{
    QHash<QString, QList<int>> porTabela;
    QHash<QString, QString> chaves;
    for (const auto &[codigo, tipo] : imoveis) {
        const TabelaDetalhe t = TabelaDetalheDoTipo(tipo.trimmed());
        if (t.tabela.isEmpty())
            continue;
        porTabela[t.tabela] << codigo;
        // One key column is kept per table, so types that share a table must share its key too.
        chaves[t.tabela] = t.chave;
    }
    QHash<int, ValoresLinha> linhas;
    for (auto it = porTabela.cbegin(); it != porTabela.cend(); ++it) {
        const QString &chave = chaves.value(it.key());
        // The codes come from the property rows themselves; a statement
        // takes a batch of them (Firebird limits the statement's length).
        for (qsizetype i = 0; i < it.value().size(); i += LoteCondicao) {
            // With batches of 1 500, a table with 3 200 codes takes three statements of 1 500, 1
            // 500 and 200; mid stops at the end of the list, so the last batch needs no special
            // case.
            SqlQuery q(db);
            q.setSql(QStringLiteral("select * from %1 where %2").arg(it.key(), CondicaoSelecao(chave, it.value().mid(i, LoteCondicao))));
            q.open();
            const QStringList colunas = q.fieldNames();
            for (; !q.eof(); q.next()) {
                ValoresLinha v;
                for (int c = 0; c < colunas.size(); ++c)
                    v.insert(colunas.at(c), q.value(c));
                // The code is read back from the row by the key column's name, so chave has to be
                // spelled as fieldNames returns it. If a table had two rows for one code, the one
                // read last would be kept.
                linhas.insert(v.value(chave).toInt(), v);
            }
        }
    }
    return linhas;
}

TFrm_RelImoveisFicha::TFrm_RelImoveisFicha(QObject *owner, TDM &dm, ds::DataSet &imoveis, const OpcoesFicha &opcoes)
    : TFrm_RelPaiSimples(owner, dm)
    , m_imoveis(imoveis)
{
    SetTitulo(opcoes.titulo);
    LblDescr->setVisible(false);
    RLBand3->setVisible(false);
    SetDados(imoveis);
    // All the bands below are detail bands and print for each row; the break on a new code is what
    // keeps each property on its own sheet.
    Rep1.adicionarGrupo(QStringLiteral("IM_CODIGO"))->quebraPagina = true;

    RLDetailGrid1 = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 250);
    rel::Banda *b = RLDetailGrid1;
    RLLabel1 = Titulo(b, 0, 2, opcoes.nomeEntidade);
    Campo(b, 0, 22, 50, 70, "Código:", "IM_CODIGO");
    Rotulo(b, 125, 22, 35, QStringLiteral("Tipo:"), true);
    // Left empty here: the row holds a type code, and RLDetailGrid1BeforePrint puts the name from
    // NomeTipoFicha in its place.
    LblTipo = Rotulo(b, 160, 22, 150, {});
    Campo(b, 320, 22, 55, 40, "Quartos:", "IM_QUANTQUARTOS");
    Campo(b, 0, 40, 55, 95, "Locação:", "IM_VALORESPLOCACAO");
    Campo(b, 160, 40, 45, 100, "Venda:", "IM_VALORESPVENDA");
    Campo(b, 320, 40, 50, 150, "Oferta:", "OFERTA");
    Campo(b, 0, 58, 65, 415, "Endereço:", "IM_ENDERECO");
    Campo(b, 0, 76, 65, 180, "Compl:", "IM_ENDERECOCOMPL");
    Campo(b, 250, 76, 50, 230, "Cidade:", "CI_NOME");
    Campo(b, 0, 94, 65, 180, "Bairro:", "BA_NOME");
    Campo(b, 250, 94, 80, 200, "Condomínio:", "CD_NOME");
    RLLabel14 = Titulo(b, 500, 2, opcoes.nomeEntidade);
    ImgFoto = b->adicionar<rel::Imagem>(QRectF(500, 20, 218, 160));
    ImgFoto->setAjuste(rel::Imagem::Ajuste::Proporcional);

    Titulo(b, 0, 124, QStringLiteral("Valores"));
    Campo(b, 0, 142, 85, 120, "Condomínio:", "IM_VALORAPROXCONDOMINIO");
    Campo(b, 0, 160, 85, 120, "IPTU:", "IM_VALORAPROXIPTU");
    Titulo(b, 240, 124, QStringLiteral("Áreas"));
    // Up to three areas, at heights 142, 160 and 178. Captions and values both depend on the
    // property's type, so they are set for each row.
    for (int i = 0; i < 3; ++i) {
        LblArea[i] = Rotulo(b, 240, 142 + 18 * i, 110, {}, true);
        LblAreaValor[i] = Rotulo(b, 350, 142 + 18 * i, 130, {});
    }
    LblLimites = Titulo(b, 0, 198, QStringLiteral("Limites"));
    // Four columns at 0, 180, 360 and 540, each 175 wide, so the last ends at 715, inside the
    // width of 718.
    for (int i = 0; i < 4; ++i) {
        LblLimite[i] = Rotulo(b, 180 * i, 216, 175, {});
    }
    // This hook also fills MemoDetalhes, which sits in a later band. The header band therefore has
    // to stay ahead of BandDetalhes, or the details printed would be those of the previous
    // property.
    RLDetailGrid1->antesImprimir = [this](rel::Banda &, bool &) { RLDetailGrid1BeforePrint(); };

    BandDescricao = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 56);
    BandDescricao->setDivisivel(true);
    Titulo(BandDescricao, 0, 2, QStringLiteral("Descrição"));
    MemoCampo(BandDescricao, 20, "IM_DESCRICAO");
    Rotulo(BandDescricao, 0, 38, 80, QStringLiteral("Publicação:"), true);
    // Replaces the full-width area MemoCampo gives, so that the text starts to the right of the
    // 80-wide caption and is 638 wide.
    MemoCampo(BandDescricao, 38, "IM_SITEDESCR")->setArea(QRectF(80, 38, Largura - 80, 14));

    BandDetalhes = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 40);
    BandDetalhes->setDivisivel(true);
    Titulo(BandDetalhes, 0, 4, QStringLiteral("Detalhes"));
    MemoDetalhes = BandDetalhes->adicionar<rel::Memo>(QRectF(0, 22, Largura, 14));
    MemoDetalhes->setFonte(ArialRelatorio(11));

    // Rounds up to whole lines of three: 17 fields give (17 + 2) / 3 = 6 lines. With the four name
    // lines the band is 26 + 18 * 10 = 206 high, so a field added to either table makes room for
    // itself.
    const int linhas = (int(std::size(CamposOutros)) + 2) / 3;
    PnlOutros = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 26 + 18 * (linhas + int(std::size(NomesOutros))));
    PnlOutros->setBordas(rel::Banda::Topo);
    Titulo(PnlOutros, 0, 4, QStringLiteral("Outros"));
    for (int i = 0; i < int(std::size(CamposOutros)); ++i) {
        const auto &[rotulo, campo] = CamposOutros[i];
        Campo(PnlOutros, 240 * (i % 3), 22 + 18 * (i / 3), 125, 113, rotulo, campo);
    }
    for (int i = 0; i < int(std::size(NomesOutros)); ++i) {
        const auto &[rotulo, campo] = NomesOutros[i];
        Campo(PnlOutros, 0, 22 + 18 * (linhas + i), 125, Largura - 125, rotulo, campo);
    }
    PnlOutros->setVisible(!opcoes.ocultarOutros);

    BandObs = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 40);
    BandObs->setDivisivel(true);
    LblObs = Titulo(BandObs, 0, 4, QStringLiteral("Observações:"));
    memoObs = MemoCampo(BandObs, 22, "IM_OBSERVACAO");
    BandObs->setVisible(!opcoes.ocultarOutros);

    // Reading waits until printing starts, so the details match the rows the dataset holds at that
    // moment.
    Rep1.antesImprimir = [this](bool &) { LerDetalhes(); };
}

void TFrm_RelImoveisFicha::LerDetalhes()
{
    QList<std::pair<int, QString>> imoveis;
    for (m_imoveis.first(); !m_imoveis.eof(); m_imoveis.next())
        imoveis.append({m_imoveis.field(QStringLiteral("IM_CODIGO")).asInteger(), m_imoveis.field(QStringLiteral("IM_TIPO")).asString()});
    // Replaces the whole hash, so printing again does not reuse details from an earlier run.
    m_detalhes = LerDetalhesImoveis(DM.SQLConnect(), imoveis);
}

// The same labels serve every property, so each one has to be set or hidden on each call;
// otherwise it would still show the previous property's text.
void TFrm_RelImoveisFicha::RLDetailGrid1BeforePrint()
{
    const rel::FonteDados &d = *Rep1.dados();
    const int codigo = d.valor(QStringLiteral("IM_CODIGO")).toInt();
    const QString tipo = d.valor(QStringLiteral("IM_TIPO")).toString().trimmed();
    // A code without an entry is passed on as nullopt, which keeps "no characteristics row" apart
    // from a row with empty values.
    const auto detalhe = m_detalhes.constFind(codigo);
    const FichaDetalhes f = DescricaoImovelFicha(tipo, {{QStringLiteral("IM_QUANTQUARTOS"), d.valor(QStringLiteral("IM_QUANTQUARTOS"))}},
                                                 detalhe == m_detalhes.cend() ? std::nullopt : std::optional<ValoresLinha>(*detalhe));
    MemoDetalhes->setTexto(f.texto);
    LblTipo->setTexto(NomeTipoFicha(tipo));
    for (int i = 0; i < 3; ++i) {
        const bool mostra = i < f.areas.size();
        LblArea[i]->setVisible(mostra);
        LblAreaValor[i]->setVisible(mostra);
        if (mostra) {
            LblArea[i]->setTexto(f.areas.at(i).rotulo);
            LblAreaValor[i]->setTexto(f.areas.at(i).valor);
        }
    }
    // The boundaries are read only when comLimites is set, and f.limites must then hold four
    // entries.
    LblLimites->setVisible(f.comLimites);
    for (int i = 0; i < 4; ++i) {
        LblLimite[i]->setVisible(f.comLimites);
        if (f.comLimites)
            LblLimite[i]->setTexto(f.limites.at(i).rotulo + u' ' + f.limites.at(i).valor);
    }
    CarregarFoto(codigo);
}

// The lowest-numbered stored photo: photo 1 may be gone while later ones
// stay. No photo, or one that cannot be read, leaves the picture empty.
void TFrm_RelImoveisFicha::CarregarFoto(int imovel)
{
    // Cleared before anything else, so that each early return below leaves no picture from the
    // previous property.
    ImgFoto->setImagem({});
    const QString banco = LocaisFotos::Banco(DM);
    const auto fotos = fotos_Listar(banco, imovel);
    // No listing and an empty listing end the same way; constFirst below needs at least one entry.
    if (!fotos || fotos->isEmpty())
        return;
    // Takes the minimum instead of relying on the order of the list: photos 4, 2 and 7 give 2.
    int numero = fotos->constFirst().numero;
    for (const FotoArmazenada &f : *fotos)
        numero = std::min(numero, f.numero);
    const QString pasta = PastaTrabalhoUsuario(DM.cds_configuracoes.field(QStringLiteral("CF_NOMEIMOB")).asString(),
                                               Instalacao::LoginUsuarioLogado(), QStringLiteral("Rel/"));
    if (!QDir().mkpath(pasta))
        return;
    // The name depends only on the property, such as foto_57.jpg, so printing it again uses the
    // same path instead of adding another file.
    const QString arquivo = foto_ArquivoSalvar(banco, imovel, numero, QDir(pasta).filePath(QStringLiteral("foto_%1.jpg").arg(imovel)));
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return;
    QImage imagem;
    // load returns false for a file it cannot decode, and the picture then stays empty.
    if (imagem.load(arquivo))
        ImgFoto->setImagem(imagem);
}
