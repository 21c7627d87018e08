/*
 * Supplies the read-only lists of prospects and the grids that show them. A list is created
 * without a statement; AbrirConsulta gives it one with its values and opens it, and the source's
 * dataSetChanged then makes the grid caption, format and select its columns. The list has to
 * outlive its grid's connection, which holds it by reference.
 */
#include "prospects/GradesInteressados.h"

#include "common/data/BancoPrincipal.h"
#include "common/data/Cadeia.h"
#include "common/forms/FuncoesDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QHeaderView>
#include <QVector>

// The caller owns the chain returned. Its command text is empty, so it has to go through
// AbrirConsulta before it has rows.
std::unique_ptr<Cadeia> ListaInteressados(QObject *dono, const char *nome, const char *tabela)
{
    auto c = std::make_unique<Cadeia>(dono, QString::fromLatin1(nome), QString::fromLatin1(tabela), QString());
    c->dst().setDatabase(BancoPrincipal());
    c->setReadOnly(true);
    return c;
}

void AbrirConsulta(Cadeia &lista, const ConsultaInteressados &consulta)
{
    lista.close();
    // Drops the index a former sort may have left, so the rows follow the new statement's own
    // order.
    lista.setIndexFieldNames({});
    lista.setCommandText(consulta.sql);
    // The values are set after the text, whose parameters they name, and before the opening that
    // uses them.
    for (const auto &[nome, valor] : consulta.parametros)
        lista.setParam(nome, valor);
    lista.open();
}

void TitularColunasInteressados(ds::DataSet &lista)
{
    // One table serves lists with different columns, since a field that a list lacks is skipped.
    static const std::pair<const char *, const char *> Titulos[] = {
        {"SITUACAO", "Situação"},       {"INTERESSE", "Interesse"},        {"IN_CODIGO", "Código"},       {"IN_NOME", "Nome"},
        {"IN_FONE", "Fone"},            {"IN_CELULAR", "Celular"},         {"IN_VALOR_MIN", "Valor Mínimo"}, {"IN_VALOR_MAX", "Valor Máximo"},
        {"IN_ENDERECO", "Endereço"},    {"IN_RG", "RG"},                   {"IN_CPF", "CPF"},             {"IN_CONTATO", "Contato"},
        {"IN_TRABALHO", "Trabalho"},    {"IN_DATA", "Cadastro"},           {"IN_QUANT_QUARTOS", "Quartos"}, {"IN_TIPO_CC", "Casa Com."},
        {"IN_TIPO_CR", "Casa Res."},    {"IN_TIPO_AP", "Apto."},           {"IN_TIPO_LJ", "Loja"},        {"IN_TIPO_SL", "Sala"},
        {"IN_TIPO_GL", "Galpão"},       {"IN_TIPO_TR", "Terreno"},         {"IN_TIPO_OU", "Outros"},      {"IN_OBS", "Observações"},
    };
    for (const auto &[campo, titulo] : Titulos)
        if (ds::Field *f = lista.findField(QString::fromLatin1(campo)))
            f->setDisplayLabel(QString::fromUtf8(titulo));
}

ds::DbGrid *GradeInteressados(QWidget *pai, Cadeia &lista, ds::DataSource *fonte, std::initializer_list<ColunaGrade> colunas)
{
    auto *grade = new ds::DbGrid(pai);
    grade->setDataSource(fonte);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    // Copied for the lambda, which outlives the initializer list; the texts inside must be
    // literals or live as long.
    const QVector<ColunaGrade> lista_(colunas);
    QStringList nomes;
    for (const ColunaGrade &c : lista_)
        nomes << QString::fromLatin1(c.campo);
    // Runs at each signal, as a reopened list may have new field objects without captions or
    // formats. A closed list is left alone.
    QObject::connect(fonte, &ds::DataSource::dataSetChanged, grade, [grade, &lista, lista_, nomes] {
        if (!lista.isActive())
            return;
        for (const ColunaGrade &c : lista_)
            if (ds::Field *f = lista.findField(QString::fromLatin1(c.campo))) {
                f->setDisplayLabel(QString::fromUtf8(c.titulo));
                if (c.formato)
                    f->setDisplayFormat(QString::fromLatin1(c.formato));
            }
        // Columns not named are hidden first, then the widths are fitted to the new captions and
        // contents.
        MostrarSoColunas(*grade, nomes);
        grade->resizeColumnsToContents();
    });
    return grade;
}
