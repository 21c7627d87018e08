/*
 * Builds one tab for each characteristic page of a property and fills it with controls made from
 * the fields of a detail chain. The constructor adds twelve empty, hidden tabs and one data source
 * for each of the six chains; AbrirDados then moves the chains to a property and builds the page
 * bodies still absent, and MostrarAbas picks which tabs show. Several tabs may share one chain and
 * its source, so they edit the same row. PaginasCaracteristica links each tab to its chain and its
 * group of fields.
 */
#include "properties/PaginasTipoImovel.h"

#include "common/data/UDM.h"
#include "platform/data/DataSource.h"
#include "platform/ui/FieldBinding.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <algorithm>

namespace {

// The characteristic pages in their order: bit, object name, caption, the
// detail chain and which of its fields the page edits.
enum class GrupoCampos { Unidade, Predio, Textos, Medidas, Todos };
// One row for each tab; the row order is the tab order, since the constructor adds them in turn.
struct PaginaCaracteristica
{
    // Serves both as the key in m_paginas and as the mask tested in MostrarAbas.
    unsigned aba;
    const char *nome;
    const char *titulo;
    // A pointer to member, so the table can be constant and each instance applies it to its own
    // module.
    CadeiaDetalhe cadeia;
    GrupoCampos grupo;
};
const PaginaCaracteristica PaginasCaracteristica[] = {
    {AbaApartamento, "tsApartamento", "Apartamento", &CadeiasConfiguracoes::cds_dadaptos, GrupoCampos::Unidade},
    {AbaPredio, "tsPredio", "Prédio", &CadeiasConfiguracoes::cds_dadaptos, GrupoCampos::Predio},
    {AbaCasa, "TSCasa", "Casa", &CadeiasConfiguracoes::cds_DadCasas, GrupoCampos::Unidade},
    {AbaSala, "tsSala", "Sala", &CadeiasConfiguracoes::cds_DadSalas, GrupoCampos::Unidade},
    {AbaLoja, "tsLoja", "Loja", &CadeiasConfiguracoes::cds_DadLojas, GrupoCampos::Unidade},
    {AbaGalpao, "TSGalpao", "Galpão", &CadeiasConfiguracoes::cds_dadGalpao, GrupoCampos::Todos},
    {AbaTerreno, "tsTerreno", "Terreno", &CadeiasConfiguracoes::cds_dadterrenos, GrupoCampos::Todos},
    {AbaOutrosApto, "TSOutrosApto", "Outros", &CadeiasConfiguracoes::cds_dadaptos, GrupoCampos::Textos},
    {AbaOutrosCasa, "TSOutrosCasa", "Outros", &CadeiasConfiguracoes::cds_DadCasas, GrupoCampos::Textos},
    {AbaOutrosLoja, "TSOutros", "Outros", &CadeiasConfiguracoes::cds_DadLojas, GrupoCampos::Textos},
    {AbaOutrosSala, "TSOutrosSalas", "Outros", &CadeiasConfiguracoes::cds_DadSalas, GrupoCampos::Textos},
    {AbaAreaCasa, "TsAreaCasa", "Área", &CadeiasConfiguracoes::cds_DadCasas, GrupoCampos::Medidas},
};
// The apartment building's own items ("Prédio").
const char *const CamposPredio[] = {
    "TIPOPREDIO", "NUMPAVIMENTOS", "APTOSANDAR", "APTOSCONDOMINIO", "IDADECONSTR", "ANTENACOLETIVA", "ANTENAPARABOLICA",
    "APTOZELADOR", "ELEVADOR", "GASCENTRAL", "JARDIM", "ESTACIONAMENTO", "PLAYGROUND", "PORTARIA", "QUADRAESPORTES",
    "SALAMUSCULACAO", "SALAOFESTAS", "SAUNAPREDIO", "VIGIANOTURNO", "CHURRASQUEIRAPREDIO", "PISCINAPREDIO",
};
// One-letter columns that hold a choice, not a tick.
const char *const EscolhasDeUmaLetra[] = {"DA_TIPOPREDIO", "DG_AREA", "DG_MATERIAL", "DS_TIPO", "DL_TIPO"};
// Bathroom counts take digits only.
const char *const SoDigitos[] = {"DS_BANHEIROS", "DL_BANHEIROS", "DT_BANHEIROS"};

// A string of size 1 is not text: it is a tick or a choice, and stays off the "Outros" pages.
bool ehTexto(const ds::Field &f)
{
    return f.type() == ds::FieldType::Memo || (f.type() == ds::FieldType::String && f.size() > 1);
}

// A one-letter string is a tick unless its full name, prefix included, stands in
// EscolhasDeUmaLetra; a choice left out of that list would appear as a checkbox.
bool ehFlag(const ds::Field &f)
{
    if (f.type() != ds::FieldType::String || f.size() != 1)
        return false;
    for (const char *c : EscolhasDeUmaLetra)
        if (f.name() == QLatin1String(c))
            return false;
    return true;
}

// Decides whether a field belongs on a page. The names in CamposPredio carry no prefix, so it is
// cut off first: "DA_ELEVADOR" gives "ELEVADOR", which is found there.
bool pertence(const ds::Field &f, GrupoCampos grupo, const QString &prefixo)
{
    const QString nome = f.name().mid(prefixo.size());
    const bool predio = std::any_of(std::begin(CamposPredio), std::end(CamposPredio), [&](const char *c) { return nome == QLatin1String(c); });
    const bool medida = f.type() == ds::FieldType::Float || f.type() == ds::FieldType::Decimal || f.type() == ds::FieldType::Currency;
    switch (grupo) {
    case GrupoCampos::Todos:
        return true;
    case GrupoCampos::Textos:
        return ehTexto(f);
    case GrupoCampos::Predio:
        return predio;
    case GrupoCampos::Medidas:
        return medida;
    // Takes what has no page of its own: no texts, no building items and, for the "DC_" prefix, no
    // measures, which go to "Área". The other chains have no such page, so their measures stay
    // here.
    case GrupoCampos::Unidade:
        return !ehTexto(f) && !predio && !(medida && prefixo == QLatin1String("DC_"));
    }
    return false;
}

// The characteristics' captions by column name, the table prefix left out.
const std::pair<const char *, const char *> RotulosCaracteristicas[] = {
    {"ADEGA", "Adega"}, {"ALARME", "Alarme"}, {"AMBLIVING", "Ambiente living"}, {"ANDAR", "Andar"},
    {"ANTENACOLETIVA", "Antena coletiva"}, {"ANTENAPARAB", "Antena parabólica"}, {"ANTENAPARABOLICA", "Antena parabólica"},
    {"APTOSANDAR", "Aptos. por andar"}, {"APTOSCONDOMINIO", "Aptos. no condomínio"}, {"APTOZELADOR", "Apto. do zelador"},
    {"AQUECSOLAR", "Aquecimento solar"}, {"ARCONDICIONADO", "Ar-condicionado"}, {"AREA", "Área"}, {"AREACONSTR", "Área construída"},
    {"AREAGALPAO", "Área do galpão"}, {"AREAPRIVATIVA", "Área privativa"}, {"AREASERVICO", "Área de serviço"},
    {"AREATERRENO", "Área do terreno"}, {"AREATERRENOUTIL", "Área útil do terreno"}, {"AREATOTAL", "Área total"},
    {"ARMARIO", "Armários"}, {"BANHEIROS", "Banheiros"}, {"BANHHIDRO", "Banheiros com hidro"},
    {"BANHSERVICO", "Banheiros de serviço"}, {"BANHSOCIAIS", "Banheiros sociais"}, {"BAR", "Bar"}, {"BLOCO", "Bloco"},
    {"BWCAUXILIARED", "BWC auxiliar (edícula)"}, {"BWCPRIVATIVO", "BWC privativo"}, {"CANIL", "Canil"}, {"CERCA", "Cerca"},
    {"CHURRASQUEIRA", "Churrasqueira"}, {"CHURRASQUEIRAPREDIO", "Churrasqueira"}, {"CLOSETS", "Closets"}, {"CODIGO", "Código"},
    {"COPA", "Copa"}, {"COZINHA", "Cozinha"}, {"DEPEMPREGADA", "Dep. de empregada"}, {"DEPENDEMPREGADA", "Dep. de empregada"},
    {"DESCRICAO", "Descrição"}, {"DESCRMOBILIA", "Descrição da mobília"}, {"DESPENSA", "Despensa"},
    {"DORMCOMSUITE", "Dorm. com suíte"}, {"DORMITORIOED", "Dormitório (edícula)"}, {"DORMSEMSUITE", "Dorm. sem suíte"},
    {"ELEVADOR", "Elevador"}, {"EMACLIVE", "Em aclive"}, {"EMDECLIVE", "Em declive"}, {"ENTRADALATERAL", "Entrada lateral"},
    {"ESCRITORIO", "Escritório"}, {"ESCRITURA", "Escritura"}, {"ESQUINA", "Esquina"}, {"ESTACIONAMENTO", "Estacionamento"},
    {"FORRO", "Forro"}, {"FRENTE", "Frente"}, {"FRENTETAM", "Frente (m)"}, {"FUNDOS", "Fundos"}, {"FUNDOSTAM", "Fundos (m)"},
    {"GARAGEM", "Garagem"}, {"GASCENTRAL", "Gás central"}, {"GEMINADA", "Geminada"}, {"GRADJANELA", "Grades nas janelas"},
    {"HIPOTECADO", "Hipotecado"}, {"HOMEOFFICE", "Home office"}, {"IDADECONSTR", "Idade da construção"},
    {"IDADECONSTRUCAO", "Idade da construção"}, {"IMEDIACOES", "Imediações"}, {"INSTFONE", "Instalação telefônica"},
    {"INTERFONE", "Interfone"}, {"JARDIM", "Jardim"}, {"LADODIREITO", "Lado direito"}, {"LADOESQUERDO", "Lado esquerdo"},
    {"LAREIRA", "Lareira"}, {"LATERAL", "Lateral"}, {"LAVABOS", "Lavabos"}, {"LAVANDERIA", "Lavanderia"},
    {"LAVANDERIAED", "Lavanderia (edícula)"}, {"LDIREITO", "Lado direito (m)"}, {"LESQUERDO", "Lado esquerdo (m)"},
    {"MATERIAL", "Material"}, {"MESANIMO", "Mezanino"}, {"MOBILIA", "Mobília"}, {"MOBILIADO", "Mobiliado"}, {"NOME", "Nome"},
    {"NUMPAVIMENTOS", "Nº de pavimentos"}, {"NUMSALA", "Nº da sala"}, {"NUMSALAS", "Nº de salas"}, {"OBS", "Observações"},
    {"OBSERVACOES", "Observações"}, {"OCUPADO", "Ocupado"}, {"OCUPANTE", "Ocupante"}, {"ONIBUSPROX", "Ônibus próximo"},
    {"ONIBUSPROXIMO", "Ônibus próximo"}, {"PATIO", "Pátio"}, {"PAVIMENTOS", "Pavimentos"}, {"PISCINA", "Piscina"},
    {"PISCINAPREDIO", "Piscina"}, {"PISO", "Piso"}, {"PLANO", "Plano"}, {"PLAYGROUND", "Playground"},
    {"PORTAOELETR", "Portão eletrônico"}, {"PORTARIA", "Portaria"}, {"PORTARIA24H", "Portaria 24h"},
    {"PRAZOENTREGA", "Prazo de entrega"}, {"PRAZOFINANC", "Prazo de financiamento"}, {"PRAZOFINANCIAMENTO", "Prazo de financiamento"},
    {"QUADRAESPORTES", "Quadra de esportes"}, {"QUADRAPOLIESPORTIVA", "Quadra poliesportiva"}, {"QUADRATENIS", "Quadra de tênis"},
    {"QUINTAL", "Quintal"}, {"QUITADO", "Quitado"}, {"REGCARTIMOVEIS", "Registro em cartório"}, {"RUACALCADA", "Rua calçada"},
    {"SACADA", "Sacada"}, {"SACADAS", "Sacadas"}, {"SALAED", "Sala (edícula)"}, {"SALAESTAR", "Sala de estar"},
    {"SALAJANTAR", "Sala de jantar"}, {"SALAMUSCULACAO", "Sala de musculação"}, {"SALAOFESTAS", "Salão de festas"},
    {"SALAOJOGOS", "Salão de jogos"}, {"SALATV", "Sala de TV"}, {"SAUNA", "Sauna"}, {"SAUNAPREDIO", "Sauna"},
    {"SEMIPLANO", "Semiplano"}, {"SIGLA", "Sigla"}, {"SOBRELOJA", "Sobreloja"}, {"SOTAO", "Sótão"}, {"SUITEMASTER", "Suíte master"},
    {"TELEFONE", "Telefone"}, {"TERRACO", "Terraço"}, {"TERRENO", "Terreno"}, {"TERREO", "Térreo"}, {"TESTADA", "Testada"},
    {"TIPO", "Tipo"}, {"TIPOPISO", "Tipo de piso"}, {"TIPOPREDIO", "Tipo do prédio"}, {"TVCABO", "TV a cabo"},
    {"VAGASGARAGEM", "Vagas na garagem"}, {"VARANDA", "Varanda"}, {"VIGIANOTURNO", "Vigia noturno"},
};

// A characteristic's caption: "DA_DORMSEMSUITE" → "Dorm. sem suíte"; a
// column the table lacks shows its name ("Dormsemsuite").
QString rotuloCampo(const QString &nome, const QString &prefixo)
{
    const QString n = nome.mid(prefixo.size());
    for (const auto &[coluna, rotulo] : RotulosCaracteristicas)
        if (n == QLatin1String(coluna))
            return QString::fromUtf8(rotulo);
    // The empty test protects at(0), which needs at least one character.
    return n.isEmpty() ? n : n.at(0) + n.mid(1).toLower();
}

// A filter that lets only digits through, Backspace included (Delete stays).
class FiltroDigitos : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const auto *tecla = static_cast<QKeyEvent *>(evento);
            const QString t = tecla->text();
            // Returning true swallows the key before the edit sees it. Keys that carry no text,
            // such as the arrows, pass through; Tab, Return and Enter are exempt by key code
            // because their text is a control character, not a digit.
            if (!t.isEmpty() && (t.at(0).unicode() == 8 || !t.at(0).isDigit()) && tecla->key() != Qt::Key_Delete
                && tecla->key() != Qt::Key_Tab && tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(objeto, evento);
    }
};

} // namespace

// The module is held by reference, so it must outlive this widget.
PaginasTipoImovel::PaginasTipoImovel(TDM &dm, QWidget *pai)
    : QTabWidget(pai)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("tcCaracteristicas"));
    for (const PaginaCaracteristica &p : PaginasCaracteristica) {
        auto *pagina = new QScrollArea;
        pagina->setObjectName(QString::fromLatin1(p.nome));
        pagina->setWidgetResizable(true);
        addTab(pagina, QString::fromUtf8(p.titulo));
        // Each tab starts hidden and shows only once MostrarAbas asks for it.
        setTabVisible(count() - 1, false);
        m_paginas.insert(p.aba, pagina);
    }
    for (CadeiaDetalhe c : CadeiasDetalhe()) {
        // One source per chain and not per page, so the three apartment tabs see the same row and
        // the same edit state. As a child of this widget it is destroyed with it.
        auto *fonte = new ds::DataSource(&(m_dm.*c), this);
        fonte->setObjectName(QStringLiteral("ds") + (m_dm.*c).objectName());
        m_fontes.insert(&(m_dm.*c), fonte);
    }
}

// The key is the chain's address in this module; a chain that is not in CadeiasDetalhe gives null.
ds::DataSource *PaginasTipoImovel::Fonte(CadeiaDetalhe cadeia) const
{
    return m_fontes.value(&(m_dm.*cadeia));
}

// Goes back from the widget to its table row. Tabs of one chain give the same pointer, as
// "Apartamento" and "Prédio" do.
Cadeia *PaginasTipoImovel::CadeiaDaPagina(const QWidget *pagina) const
{
    for (const PaginaCaracteristica &p : PaginasCaracteristica)
        if (m_paginas.value(p.aba) == pagina)
            return &(m_dm.*p.cadeia);
    return nullptr;
}

// The chains are moved first, because the page bodies are built from their fields. A body is made
// once; later calls only change the row beneath it.
void PaginasTipoImovel::AbrirDados(const QVariant &codigo)
{
    for (CadeiaDetalhe c : CadeiasDetalhe()) {
        Cadeia &d = m_dm.*c;
        // The parameter is "P" plus the key's name, so the chain's statement must use that very
        // name. The key is asked for before open(), so the first field must be defined by then.
        const QString parametro = QStringLiteral("P") + ChaveDetalhe(d);
        // A chain in edit or insert is passed over even when `codigo` differs, so that close()
        // does not break off the user's typing.
        if ((d.isActive() && d.param(parametro) == codigo) || d.state() == ds::DataSetState::Edit || d.state() == ds::DataSetState::Insert)
            continue;
        d.close();
        d.setParam(parametro, codigo);
        d.open();
    }
    for (const PaginaCaracteristica &p : PaginasCaracteristica) {
        auto *pagina = qobject_cast<QScrollArea *>(m_paginas.value(p.aba));
        // A scroll area has a widget only after the setWidget below, which marks the page as
        // finished.
        if (pagina->widget())
            continue;
        Cadeia &d = m_dm.*p.cadeia;
        ds::DataSource *fonte = Fonte(p.cadeia);
        auto *corpo = new QWidget;
        auto *grade = new QGridLayout(corpo);
        const QString prefixo = ChaveDetalhe(d).left(3);
        int n = 0;
        for (ds::Field *f : d.fields()) {
            // The key column ties the row to its property and gets no control.
            if (f->name() == ChaveDetalhe(d) || !pertence(*f, p.grupo, prefixo))
                continue;
            const QString rotulo = rotuloCampo(f->name(), prefixo);
            QWidget *w;
            if (ehFlag(*f)) {
                auto *c = new QCheckBox(rotulo, corpo);
                ds::FieldBinding::ligar(c, fonte, f->name());
                w = c;
                // Three fields fill a row, each two grid columns wide: n = 4 gives row 1, column
                // 2.
                grade->addWidget(w, n / 3, n % 3 * 2, 1, 2);
            } else if (f->type() == ds::FieldType::Memo || f->size() > 100) {
                // Memos and fields sized over 100 get a block of their own; a size of exactly 100
                // stays a one-line edit.
                auto *t = new QPlainTextEdit(corpo);
                ds::FieldBinding::ligar(t, fonte, f->name());
                t->setMaximumHeight(80);
                w = t;
                // The block takes the full width, so it starts on a later row: n = 4 becomes 6,
                // which is row 2.
                n += 3 - n % 3;
                grade->addWidget(new QLabel(rotulo, corpo), n / 3, 0);
                grade->addWidget(w, n / 3, 1, 1, 5);
                // Together with the ++n below this closes the row: 6 becomes 9, and the next field
                // begins row 3.
                n += 2;
            } else {
                // The one-letter choices end up here too, as ehFlag refuses them.
                auto *e = new QLineEdit(corpo);
                ds::FieldBinding::ligar(e, fonte, f->name());
                // The filter is a child of the edit it watches, so both are destroyed together.
                if (std::any_of(std::begin(SoDigitos), std::end(SoDigitos), [f](const char *c) { return f->name() == QLatin1String(c); }))
                    e->installEventFilter(new FiltroDigitos(e));
                w = e;
                auto *linha = new QHBoxLayout;
                linha->addWidget(new QLabel(rotulo, corpo));
                linha->addWidget(e);
                grade->addLayout(linha, n / 3, n % 3 * 2, 1, 2);
            }
            w->setObjectName(f->name());
            ++n;
        }
        // An empty row below the last control takes the spare height, which keeps the fields
        // packed at the top.
        grade->setRowStretch(n / 3 + 1, 1);
        pagina->setWidget(corpo);
    }
}

// The mask alone decides which tabs show; the type serves only for the land caption.
int PaginasTipoImovel::MostrarAbas(const QString &tipo, unsigned abas)
{
    for (const PaginaCaracteristica &p : PaginasCaracteristica)
        setTabVisible(indexOf(m_paginas.value(p.aba)), abas & p.aba);
    // Null for an unknown type. "TR" gives "Terreno" and "RR" gives "Terras" on the same page; a
    // type with no caption leaves the former one in place.
    const TipoDetalhe *t = DetalheDoTipo(tipo);
    if (t && t->tituloTerreno)
        setTabText(indexOf(m_paginas.value(AbaTerreno)), QString::fromUtf8(t->tituloTerreno));
    // The table order decides which tab is first: with the three apartment tabs shown, it is
    // "Apartamento".
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i)) {
            setCurrentIndex(i);
            return i;
        }
    return -1;
}

// Works on the sources and not on the controls, so pages built later are covered too.
// std::as_const keeps the loop from detaching the hash.
void PaginasTipoImovel::SomenteLeitura()
{
    for (ds::DataSource *f : std::as_const(m_fontes))
        f->setAutoEdit(false);
}
