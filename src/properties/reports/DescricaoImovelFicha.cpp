/*
 * Builds the characteristics part of a property sheet from static tables, one per kind of
 * property, that list which columns to print, in what order and with which words. A type code
 * picks its table; the table's items are then turned into words one by one and joined with commas,
 * and its areas and boundaries become caption and value pairs. Column values are read through a
 * small reader that lets stores and rooms share one list although their column prefixes differ.
 * Missing, null, zero or blank values yield empty text, and that emptiness is how an item is left
 * out. Changing what a sheet says mostly means editing a table.
 */
#include "properties/reports/DescricaoImovelFicha.h"

#include "platform/core/Currency.h"
#include "platform/data/FormatoDelphi.h"

#include <QStringList>
#include <vector>

namespace {

// Each kind has its own case in Palavras(), which decides how the column is read and worded. A new
// kind needs a case there too, or its items fall through to the final empty return and never
// print.
enum class Tipo { Contagem, Marca, Codigo, Texto, TextoPositivo, Valor, Quartos, Idade, Andar, Edicula };

// One item of a type's details: the column (the suites' for the bedrooms;
// a comma-separated list for the outbuilding), its kind and its words. For
// codes the words are "letter=words|letter=words".
struct Item
{
    Tipo tipo;
    const char *coluna;
    // Meaning depends on the kind: the singular of a count, the words of a mark, the letter pairs
    // of a code, or the prefix put before a text, value or age. Bedrooms and floor leave it empty
    // because their words are fixed in Palavras(). The pointers own nothing, so they must point to
    // string literals.
    const char *um = "";
    // The plural of a count, but the unit written after the number for a Valor item.
    const char *varios = "";
    bool soSalas = false;  // rooms only, in the stores' and rooms' list
};

// These helpers only name the argument order per kind. Kinds used once or twice (Quartos, Andar,
// Edicula, TextoPositivo) are written out as plain initialisers in the tables.
Item Contagem(const char *coluna, const char *um, const char *varios) { return {Tipo::Contagem, coluna, um, varios}; }
Item Marca(const char *coluna, const char *palavras) { return {Tipo::Marca, coluna, palavras}; }
Item Codigo(const char *coluna, const char *letras) { return {Tipo::Codigo, coluna, letras}; }
Item Texto(const char *coluna, const char *prefixo) { return {Tipo::Texto, coluna, prefixo}; }
Item Valor(const char *coluna, const char *prefixo, const char *unidade) { return {Tipo::Valor, coluna, prefixo, unidade}; }
Item Idade(const char *coluna, const char *prefixo) { return {Tipo::Idade, coluna, prefixo}; }

// A line of the areas list. The unit is appended straight after the number, so it carries its own
// leading space (" m2").
struct Area
{
    const char *coluna;
    const char *rotulo;
    const char *unidade;
};

// The order of `itens` is the order of the printed text, and the order of `areas` that of the
// list. `limites` is matched by position with RotulosLimites, so it holds either no columns or the
// four in that order.
struct DefTipo
{
    const char *tabela;
    const char *chave;
    std::vector<Item> itens;
    std::vector<Area> areas;
    // "Frente:", "Fundos:", "L. Direito:", "L. Esquerdo:"; none: hidden.
    std::vector<const char *> limites;
};

// Indexed with the position in DefTipo::limites. A fifth boundary column in a table would read
// past the end of this array.
const char *const RotulosLimites[] = {"Frente:", "Fundos:", "L. Direito:", "L. Esquerdo:"};

// The table is a function-local static, built on the first call and kept until the program ends,
// so the reference and the pointers taken from it stay valid. The other definitions below work the
// same way.
const DefTipo &Apartamento()
{
    static const DefTipo d{
        "DADAPTOS",
        "DA_IMOVEL",
        {
            {Tipo::Quartos, "DA_DORMCOMSUITE"},
            Contagem("DA_CLOSETS", " closet", " closets"),
            Contagem("DA_BANHSOCIAIS", " banheiro social", " banheiros sociais"),
            Contagem("DA_BANHSERVICO", " banheiro de serviço", " banheiros de serviço"),
            Contagem("DA_BANHHIDRO", " banheira de hidromassagem", " banheiras de hidromassagem"),
            Marca("DA_COPA", "copa"),
            Marca("DA_COZINHA", "cozinha"),
            Marca("DA_AREASERVICO", "área de serviço"),
            Marca("DA_LAVANDERIA", "lavanderia"),
            Marca("DA_DEPENDEMPREGADA", "dependência empregada"),
            Marca("DA_LAVABOS", "lavabos"),
            Marca("DA_SALAESTAR", "sala de estar"),
            Marca("DA_SALATV", "sala de TV"),
            Marca("DA_AMBLIVING", "ambiente living"),
            Contagem("DA_SACADAS", " sacada", " sacadas"),
            Contagem("DA_VAGASGARAGEM", " vaga de garagem", " vagas de garagem"),
            Marca("DA_TERRACO", "terraço"),
            Marca("DA_CHURRASQUEIRA", "churrasqueira"),
            Marca("DA_SAUNA", "sauna"),
            Marca("DA_PISCINA", "piscina"),
            Marca("DA_TELEFONE", "telefone"),
            Marca("DA_TVCABO", "TV a cabo"),
            Marca("DA_ONIBUSPROX", "ônibus próximo"),
            Marca("DA_MOBILIADO", "mobiliado"),
            Texto("DA_DESCRMOBILIA", "mobília: "),
            Texto("DA_TIPOPISO", "piso: "),
            Codigo("DA_TIPOPREDIO", "R=prédio residencial|M=prédio misto"),
            Marca("DA_ANTENACOLETIVA", "antena coletiva"),
            Marca("DA_ANTENAPARABOLICA", "antena parabólica"),
            Texto("DA_IMEDIACOES", "imediações: "),
            Marca("DA_APTOZELADOR", "apartamento zelador"),
            Marca("DA_ELEVADOR", "elevador"),
            Marca("DA_GASCENTRAL", "gás central"),
            Marca("DA_JARDIM", "jardim"),
            Marca("DA_ESTACIONAMENTO", "estacionamento"),
            Marca("DA_PLAYGROUND", "playground"),
            Marca("DA_PORTARIA", "portaria"),
            Marca("DA_QUADRAESPORTES", "quadra de esportes"),
            Marca("DA_SALAMUSCULACAO", "sala de musculação"),
            Marca("DA_SALAOFESTAS", "salão de festas"),
            Marca("DA_SAUNAPREDIO", "sauna no prédio"),
            Marca("DA_VIGIANOTURNO", "vigia noturno"),
            {Tipo::Andar, "DA_ANDAR"},
            Texto("DA_BLOCO", "bloco "),
            Contagem("DA_NUMPAVIMENTOS", " pavimento", " pavimentos"),
            Contagem("DA_APTOSANDAR", " apartamento por andar", " apartamentos por andar"),
            Contagem("DA_APTOSCONDOMINIO", " apartamento no condomínio", " apartamentos no condomínio"),
            Idade("DA_IDADECONSTR", "idade construção: "),
            Marca("DA_FRENTE", "frente"),
            Marca("DA_FUNDOS", "fundos"),
            Marca("DA_LATERAL", "lateral"),
            Marca("DA_QUITADO", "quitado"),
            Marca("DA_CHURRASQUEIRAPREDIO", "churrasqueira no prédio"),
            Marca("DA_PISCINAPREDIO", "piscina no prédio"),
        },
        {{"DA_AREATOTAL", "Área Total:", " m2"}, {"DA_AREAPRIVATIVA", "Área Privativa:", " m2"}},
        {},
    };
    return d;
}

// Serves both residential and commercial houses. DC_FRENTE and DC_FUNDOS are "S" marks for the
// text, while DC_FRENTETAM and DC_FUNDOSTAM are the measures shown as boundaries. The outbuilding
// item comes before its four rooms, so the text reads "edícula, WC auxiliar edícula".
const DefTipo &Casa()
{
    static const DefTipo d{
        "DADCASAS",
        "DC_IMOVEL",
        {
            Marca("DC_GEMINADA", "casa geminada"),
            {Tipo::Quartos, "DC_DORMCOMSUITE"},
            Marca("DC_SUITEMASTER", "suíte master"),
            Contagem("DC_CLOSETS", " closet", " closets"),
            Contagem("DC_BANHSOCIAIS", " banheiro social", " banheiros sociais"),
            Contagem("DC_BANHSERVICO", " banheiro de serviço", " banheiros de serviço"),
            Contagem("DC_BANHHIDRO", " banheira de hidromassagem", " banheiras de hidromassagem"),
            Marca("DC_DEPEMPREGADA", "dependências de empregada"),
            Contagem("DC_LAVABOS", " lavabo", " lavabos"),
            Contagem("DC_AMBLIVING", " ambiente living", " ambientes living"),
            Contagem("DC_VAGASGARAGEM", " vaga de garagem", " vagas de garagem"),
            Marca("DC_ADEGA", "adega"),
            Marca("DC_ALARME", "alarme"),
            Marca("DC_ANTENAPARAB", "antena parabólica"),
            Marca("DC_AQUECSOLAR", "aquecimento solar"),
            Marca("DC_AREASERVICO", "área de serviço"),
            Marca("DC_ARMARIO", "armário"),
            Marca("DC_BAR", "bar"),
            Marca("DC_CANIL", "canil"),
            Marca("DC_CHURRASQUEIRA", "churrasqueira"),
            Marca("DC_LAREIRA", "lareira"),
            Marca("DC_COPA", "copa"),
            Marca("DC_COZINHA", "cozinha"),
            Marca("DC_DESPENSA", "despensa"),
            Marca("DC_ESCRITORIO", "escritório"),
            Marca("DC_GASCENTRAL", "gás central"),
            Marca("DC_GRADJANELA", "grades nas janelas"),
            Marca("DC_INSTFONE", "instalações de telefone"),
            Marca("DC_INTERFONE", "interfone"),
            Marca("DC_JARDIM", "jardim"),
            Marca("DC_QUINTAL", "quintal"),
            Marca("DC_LAVANDERIA", "lavanderia"),
            Marca("DC_MESANIMO", "mesanino"),
            Marca("DC_MOBILIADO", "mobiliado"),
            Texto("DC_MOBILIA", "mobília: "),
            Marca("DC_ONIBUSPROX", "ônibus próximo"),
            Marca("DC_PATIO", "pátio"),
            Marca("DC_PISCINA", "piscina"),
            Marca("DC_PORTAOELETR", "portão eletrônico"),
            Marca("DC_SALAESTAR", "sala de estar"),
            Marca("DC_SALAOJOGOS", "sala de jogos"),
            Marca("DC_SALAJANTAR", "sala de jantar"),
            Marca("DC_SALATV", "sala de TV"),
            Marca("DC_SALAOFESTAS", "salão de festas"),
            Marca("DC_QUADRAPOLIESPORTIVA", "quadra poliesportiva"),
            Marca("DC_QUADRATENIS", "quadra de tênis"),
            Marca("DC_PLAYGROUND", "playground"),
            Marca("DC_RUACALCADA", "rua calcada"),
            Marca("DC_SACADA", "sacada"),
            Marca("DC_PORTARIA24H", "portaria 24 horas"),
            Marca("DC_SAUNA", "sauna"),
            Marca("DC_ARCONDICIONADO", "ar condicionado"),
            Marca("DC_SOTAO", "sótão"),
            Marca("DC_TERRACO", "terraço"),
            Marca("DC_VARANDA", "varanda"),
            {Tipo::Edicula, "DC_BWCAUXILIARED,DC_DORMITORIOED,DC_LAVANDERIAED,DC_SALAED", "edícula"},
            Marca("DC_BWCAUXILIARED", "WC auxiliar edícula"),
            Marca("DC_DORMITORIOED", "dormitório edícula"),
            Marca("DC_LAVANDERIAED", "lavanderia edícula"),
            Marca("DC_SALAED", "sala edícula"),
            Codigo("DC_FORRO", "L=forro de laje|M=forro de madeira|P=forro de PVC"),
            Codigo("DC_CERCA", "G=cerca de grade|M=cerca de murro|T=cerca de tela"),
            Marca("DC_FRENTE", "frente"),
            Marca("DC_FUNDOS", "fundos"),
            Marca("DC_LADODIREITO", "lado direito"),
            Marca("DC_LADOESQUERDO", "lado esquerdo"),
            Marca("DC_ESQUINA", "esquina"),
            Marca("DC_ENTRADALATERAL", "entrada lateral"),
            Marca("DC_QUITADO", "quitado"),
            Texto("DC_PISO", "piso "),
            Idade("DC_IDADECONSTR", "idade da construção: "),
            Texto("DC_IMEDIACOES", "imediações: "),
        },
        {{"DC_AREATERRENO", "Área Terreno:", " m2"}, {"DC_AREACONSTR", "Área Construída:", " m2"}},
        {"DC_FRENTETAM", "DC_FUNDOSTAM", "DC_LDIREITO", "DC_LESQUERDO"},
    };
    return d;
}

// Stores and rooms share one list, written with the store's prefix.
std::vector<Item> ItensLojaSala()
{
    // An item added here prints for stores and for rooms, so its column is looked up as DL_ for
    // the first and DS_ for the second. Set the last member to true, as DL_NUMSALAS does, to keep
    // it out of the stores' text.
    return {
        Codigo("DL_TIPO", "C=prédio comercial|M=prédio misto"),
        Marca("DL_BWCPRIVATIVO", "WC privativo"),
        Marca("DL_COZINHA", "cozinha"),
        Marca("DL_ELEVADOR", "elevador"),
        Marca("DL_FRENTE", "frente"),
        Marca("DL_FUNDOS", "fundos"),
        Marca("DL_GASCENTRAL", "gás central"),
        Marca("DL_INSTFONE", "instalações de telefone"),
        Marca("DL_MOBILIADO", "mobiliado"),
        Marca("DL_ONIBUSPROXIMO", "ônibus próximo"),
        Marca("DL_PORTARIA", "portaria"),
        Marca("DL_QUITADO", "quitado"),
        Marca("DL_RUACALCADA", "rua calçada"),
        Marca("DL_SALAOFESTAS", "salão de festas"),
        Marca("DL_SOBRELOJA", "sobreloja"),
        Marca("DL_TERREO", "térreo"),
        Marca("DL_VIGIANOTURNO", "vigia noturno"),
        Marca("DL_GARAGEM", "garagem"),
        Texto("DL_PISO", "piso: "),
        Idade("DL_IDADECONSTRUCAO", "idade construção: "),
        Contagem("DL_NUMPAVIMENTOS", " pavimento", " pavimentos"),
        {Tipo::TextoPositivo, "DL_NUMSALA", "sala nº "},
        {Tipo::Contagem, "DL_NUMSALAS", " sala no prédio", " salas no prédio", true},
        Texto("DL_IMEDIACOES", "imediações: "),
        Texto("DL_MOBILIA", "mobília: "),
    };
}

const DefTipo &Loja()
{
    static const DefTipo d{"DADLOJAS", "DL_IMOVEL", ItensLojaSala(), {{"DL_AREAPRIVATIVA", "Área:", " m2"}}, {}};
    return d;
}

// The table name and key are the rooms' own, but the items and the area keep the DL_ names: Leitor
// turns DL_AREAPRIVATIVA into DS_AREAPRIVATIVA when it reads the row.
const DefTipo &Sala()
{
    static const DefTipo d{"DADSALAS", "DS_IMOVEL", ItensLojaSala(), {{"DL_AREAPRIVATIVA", "Área:", " m2"}}, {}};
    return d;
}

// The same measures appear more than once on the sheet: the two areas and DG_TESTADA go into the
// text and the areas list, and DG_TESTADA is also the front boundary. The text units have no space
// before "m2", unlike those of the list.
const DefTipo &Galpao()
{
    static const DefTipo d{
        "DADGALPA",
        "DG_IMOVEL",
        {
            Codigo("DG_AREA", "R=Área residencial|C=Área comercial|L=Área rural"),
            Codigo("DG_MATERIAL", "A=alvenaria|M=madeira"),
            Valor("DG_AREAGALPAO", "área do galpão ", "m2"),
            Valor("DG_TESTADA", "Testada de ", " m"),
            Valor("DG_AREATERRENO", "terreno de ", "m2"),
            Contagem("DG_PAVIMENTOS", " pavimento", " pavimentos"),
            Texto("DG_PISO", "piso "),
            Texto("DG_IMEDIACOES", "imediações "),
        },
        {{"DG_AREATERRENO", "Área Terreno:", " m2"}, {"DG_AREAGALPAO", "Área Galpão:", " m2"}, {"DG_TESTADA", "Testada:", " m"}},
        {"DG_TESTADA", "DG_FUNDOS", "DG_LDIREITO", "DG_LESQUERDO"},
    };
    return d;
}

// Used for plots and for rural properties. There are no areas in this table, so the size shows
// only through the boundaries.
const DefTipo &Terreno()
{
    static const DefTipo d{
        "DADTERRE",
        "DT_IMOVEL",
        {Marca("DT_PLANO", "plano"), Marca("DT_SEMIPLANO", "semi-plano"), Marca("DT_EMACLIVE", "em aclive"), Marca("DT_EMDECLIVE", "em declive"),
         Texto("DT_IMEDIACOES", "imediações ")},
        {},
        {"DT_TESTADA", "DT_FUNDOS", "DT_LDIREITO", "DT_LESQUERDO"},
    };
    return d;
}

// Matches the code exactly, with case and spaces counting, so callers trim it first if it may be
// padded. Null means the type has no table, as with "OU", and both callers test for it. The result
// points to a static and must not be deleted.
const DefTipo *DefinicaoDoTipo(const QString &tipo)
{
    if (tipo == QLatin1String("AP"))
        return &Apartamento();
    if (tipo == QLatin1String("CR") || tipo == QLatin1String("CC"))
        return &Casa();
    if (tipo == QLatin1String("LJ"))
        return &Loja();
    if (tipo == QLatin1String("SL"))
        return &Sala();
    if (tipo == QLatin1String("GL"))
        return &Galpao();
    if (tipo == QLatin1String("TR") || tipo == QLatin1String("RR"))
        return &Terreno();
    return nullptr;
}

// A null or absent column counts as zero, so the callers' "greater than zero" test drops missing
// values and real zeros alike.
Currency Numero(const QVariant &v)
{
    return v.isNull() ? Currency() : Currency::fromVariant(v);
}

QString Formatado(const char *formato, Currency valor)
{
    return ds::Formato::FormatFloat(QString::fromLatin1(formato), valor.toSql(2));
}

// The row's column; the rooms read the stores' columns under their own prefix.
class Leitor
{
public:
    // Keeps a reference to the row, not a copy, so the row must outlive the reader.
    Leitor(const ValoresLinha &linha, bool sala)
        : m_linha(linha)
        , m_sala(sala)
    {
    }
    // A column the row lacks gives an invalid QVariant, which later reads as null, as 0 or as
    // empty text. An empty row therefore needs no special handling in the callers.
    QVariant operator()(const char *coluna) const
    {
        QString c = QString::fromLatin1(coluna);
        // Only the prefix changes, so DL_PISO is read as DS_PISO. Names with another prefix pass
        // through untouched.
        if (m_sala && c.startsWith(QLatin1String("DL_")))
            c.replace(0, 3, QStringLiteral("DS_"));
        return m_linha.value(c);
    }

private:
    const ValoresLinha &m_linha;
    bool m_sala;
};

// The words follow the number directly and so begin with a space: 1 gives "1 closet", 2 gives "2
// closets". Zero and negative counts give empty text, which drops the item.
QString ContagemTexto(qint64 n, const char *um, const char *varios)
{
    if (n < 1)
        return {};
    return QString::number(n) + QString::fromUtf8(n == 1 ? um : varios);
}

// Turns one item into its words, or into an empty string when there is nothing to print. `quartos`
// comes from the property's own row and matters only to the Quartos kind, whose column holds the
// suites.
QString Palavras(const Item &item, const Leitor &valor, qint64 quartos)
{
    // For Edicula the column is a comma-separated list, so this lookup finds nothing useful and
    // its case does its own lookups.
    const QVariant v = valor(item.coluna);
    switch (item.tipo) {
    case Tipo::Contagem:
        return ContagemTexto(v.toLongLong(), item.um, item.varios);
    case Tipo::Marca:
        // Only a capital "S", spaces aside, sets a mark; "N", "s" and null all print nothing.
        return v.toString().trimmed() == QLatin1String("S") ? QString::fromUtf8(item.um) : QString();
    case Tipo::Codigo: {
        const QString letra = v.toString().trimmed();
        if (letra.isEmpty())
            return {};
        // Looks for the pair whose part before "=" equals the stored letter and returns the rest.
        // With "R=prédio residencial|M=prédio misto", "M" gives "prédio misto". The comparison
        // minds case, and a letter not in the list prints nothing.
        for (const QString &par : QString::fromUtf8(item.um).split(u'|'))
            if (par.section(u'=', 0, 0) == letra)
                return par.section(u'=', 1);
        return {};
    }
    case Tipo::Texto: {
        const QString t = v.toString().trimmed();
        return t.isEmpty() ? QString() : QString::fromUtf8(item.um) + t;
    }
    case Tipo::TextoPositivo:
        // Prints the converted number, not the stored text: "012" becomes "sala nº 12", and text
        // that is no number converts to 0 and is dropped.
        return v.toLongLong() > 0 ? QString::fromUtf8(item.um) + QString::number(v.toLongLong()) : QString();
    case Tipo::Valor: {
        const Currency c = Numero(v);
        return c > Currency() ? QString::fromUtf8(item.um) + Formatado("###,###,###,##0.00", c) + QString::fromUtf8(item.varios) : QString();
    }
    case Tipo::Quartos: {
        QString t = ContagemTexto(quartos, " dormitório", " dormitórios");
        // Suites are mentioned only beside bedrooms: 3 bedrooms with 1 suite give "3 dormitórios
        // sendo 1 suíte", while 0 bedrooms print nothing whatever the suites say.
        if (quartos > 0)
            if (const QString suites = ContagemTexto(v.toLongLong(), " suíte", " suítes"); !suites.isEmpty())
                t += QStringLiteral(" sendo ") + suites;
        return t;
    }
    case Tipo::Idade: {
        const qint64 n = v.toLongLong();
        if (n <= 0)
            return {};
        // The column may hold an age or a year. Above 1000 it is taken as the year and the item's
        // prefix is ignored: 1998 gives "ano da construção: 1998", while 15 gives the prefix and
        // "15 anos".
        if (n > 1000)
            return QStringLiteral("ano da construção: ") + QString::number(n);
        return QString::fromUtf8(item.um) + QString::number(n) + (n == 1 ? QStringLiteral(" ano") : QStringLiteral(" anos"));
    }
    case Tipo::Andar:
        return v.toLongLong() > 0 ? QString::number(v.toLongLong()) + QStringLiteral("º andar") : QString();
    case Tipo::Edicula:
        // One marked column is enough, and the loop stops there so that the word appears once
        // however many of the rooms are marked.
        for (const QString &c : QString::fromLatin1(item.coluna).split(u','))
            if (valor(c.toLatin1().constData()).toString().trimmed() == QLatin1String("S"))
                return QString::fromUtf8(item.um);
        return {};
    }
    return {};
}

} // namespace

// Gives the table and key to load the row that DescricaoImovelFicha() later takes as `detalhe`.
// The code is compared as passed, without trimming; a code that has no table gives two empty
// strings.
TabelaDetalhe TabelaDetalheDoTipo(const QString &tipo)
{
    const DefTipo *d = DefinicaoDoTipo(tipo);
    return d ? TabelaDetalhe{QString::fromLatin1(d->tabela), QString::fromLatin1(d->chave)} : TabelaDetalhe{};
}

// This list is separate from the tables above: "CC" and "CR" share a table but have different
// names, and "OU" has a name but no table. A new type has to be added both here and in
// DefinicaoDoTipo().
QString NomeTipoFicha(const QString &tipo)
{
    static const QHash<QString, QString> nomes = {
        {QStringLiteral("AP"), QStringLiteral("Apartamento")}, {QStringLiteral("CC"), QStringLiteral("Casa Comercial")},
        {QStringLiteral("CR"), QStringLiteral("Casa Residencial")}, {QStringLiteral("LJ"), QStringLiteral("Loja")},
        {QStringLiteral("SL"), QStringLiteral("Sala")}, {QStringLiteral("GL"), QStringLiteral("Galpão")},
        {QStringLiteral("TR"), QStringLiteral("Terreno")}, {QStringLiteral("RR"), QStringLiteral("Rural")},
        {QStringLiteral("OU"), QStringLiteral("Outros")},
    };
    return nomes.value(tipo.trimmed());
}

// A type without a table returns the result as constructed: no text, no areas and no boundaries.
// Otherwise the text, the areas and the boundaries are filled in turn from the same row.
FichaDetalhes DescricaoImovelFicha(const QString &tipo, const ValoresLinha &imovel, const std::optional<ValoresLinha> &detalhe)
{
    FichaDetalhes f;
    const DefTipo *def = DefinicaoDoTipo(tipo.trimmed());
    if (!def)
        return f;
    const bool sala = tipo.trimmed() == QLatin1String("SL");
    // A named object rather than a temporary: both sides of the choice below are then lvalues, and
    // the reader refers to the row itself instead of a copy that would vanish at the end of the
    // statement.
    static const ValoresLinha Vazia;
    const Leitor valor(detalhe ? *detalhe : Vazia, sala);
    // Read from the property, not from the characteristics, which is why the bedrooms still print
    // when `detalhe` is empty.
    const qint64 quartos = imovel.value(QStringLiteral("IM_QUANTQUARTOS")).toLongLong();
    for (const Item &item : def->itens) {
        if (item.soSalas && !sala)
            continue;
        const QString palavras = Palavras(item, valor, quartos);
        if (palavras.isEmpty())
            continue;
        // The separator goes in only after something has been written, so skipped items leave no
        // stray commas at the start or in the middle.
        if (!f.texto.isEmpty())
            f.texto += QStringLiteral(", ");
        f.texto += palavras;
    }
    for (const Area &a : def->areas) {
        const Currency v = Numero(valor(a.coluna));
        if (v > Currency())
            f.areas.append({QString::fromUtf8(a.rotulo), Formatado("###,###,##0.00", v) + QString::fromLatin1(a.unidade)});
    }
    // Follows the type, not the values: a plot with no measures still shows its boundaries.
    f.comLimites = !def->limites.empty();
    // Unlike the areas, a boundary without a value keeps its place and shows " - ", so the list
    // has one entry per column of the table.
    for (std::size_t i = 0; i < def->limites.size(); ++i) {
        const Currency v = Numero(valor(def->limites.at(i)));
        f.limites.append({QString::fromUtf8(RotulosLimites[i]), v > Currency() ? Formatado("###,###,##0.00", v) + QStringLiteral(" m") : QStringLiteral(" - ")});
    }
    return f;
}
