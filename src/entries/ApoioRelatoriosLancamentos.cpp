/*
 * Gives the entries reports and their filter windows the same cells, amounts, order list and
 * entry-group fields. A query row becomes a name-to-value map, and labels and amounts get one look
 * whichever report prints them. A group can be typed and checked against GRUPLANC, or picked in a
 * look-up dialog over the shared DMSearch list; both ways end with the padded code and the
 * description in the two edits passed in.
 */
#include "entries/ApoioRelatoriosLancamentos.h"

#include "common/data/UDMSearch.h"
#include "common/forms/UCon_Pai.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QLineEdit>
#include <QScopeGuard>

namespace {

// Pads with zeros but cuts nothing: 7 gives 0007 and 12345 stays as it is.
QString codigoQuatro(int codigo)
{
    return QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0'));
}

} // namespace

// The map keeps one value per name, so a query that joins a table twice must give the second
// column an alias.
QVariantMap RegistroDaConsulta(const SqlQuery &q)
{
    QVariantMap r;
    const QStringList nomes = q.fieldNames();
    for (int i = 0; i < nomes.size(); ++i)
        r.insert(nomes.at(i), q.value(i));
    return r;
}

QString ValorRelatorio(Currency valor)
{
    return ds::Formato::FormatFloat(QStringLiteral("###,###,###,##0.00"), valor.toSql());
}

rel::Rotulo *RotuloRelatorio(rel::Banda *banda, qreal x, qreal y, qreal largura, const QString &texto, bool negrito, bool direita)
{
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(10);
    fonte.setBold(negrito);
    auto *r = banda->adicionar<rel::Rotulo>(QRectF(x, y, largura, 14), texto);
    r->setFonte(fonte);
    r->setAjustarLargura(false);
    // Texts and amounts centred alike, so a line's cells sit on one baseline.
    r->setAlinhamento((direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return r;
}

// The list is created with no parent, so whoever asks for it must free it or hand it on.
ds::MemDataSet *ListaOrdemFiltro(const QStringList &campos)
{
    auto *d = new ds::MemDataSet;
    for (const QString &c : campos)
        d->addFieldDef(c, ds::FieldType::String, 50);
    d->createDataSet();
    return d;
}

void ValidarGrupoDigitado(const QSqlDatabase &db, QLineEdit *codigo, QLineEdit *descricao, QWidget *janela)
{
    const QString digitado = codigo->text().trimmed();
    if (digitado.isEmpty()) {
        descricao->clear();
        return;
    }
    bool numero = false;
    // Base ten, so a padded 0007 reads back as 7; text that is no whole number falls through to
    // the error below.
    const int valor = digitado.toInt(&numero);
    if (numero) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select GL_CODIGO, GL_DESCRICAO from GRUPLANC where GL_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), valor);
        q.open();
        if (!q.eof()) {
            codigo->setText(codigoQuatro(valor));
            descricao->setText(q.asString(QStringLiteral("GL_DESCRICAO")));
            return;
        }
    }
    Dialogos::MessageBox(QStringLiteral("Código do grupo inválido. Por favor, informe um código válido."),
                         QStringLiteral("Erro (Código do grupo)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    descricao->clear();
    if (janela->isVisible())
        codigo->setFocus();
}

void ConsultarGrupoLancamento(QWidget *janela, QLineEdit *codigo, QLineEdit *descricao)
{
    if (!DMSearch)
        return;
    Cadeia &procura = *DMSearch->cds_procura_gruplanc;
    // Declared before the dialog, so it runs after the dialog is destroyed, and on cancel as well;
    // the chosen row is read before the close.
    const auto fim = qScopeGuard([&procura] { procura.close(); });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(janela, procura));
    consulta->setWindowTitle(QStringLiteral("GRUPOS DE LANÇAMENTO - Consulta"));
    if (!descricao->text().trimmed().isEmpty()) {
        consulta->EdtPesquisa->setText(descricao->text().trimmed());
        consulta->BtnExecutaPesquisaClick();
    }
    if (consulta->exec() == QDialog::Accepted && procura.isActive() && !procura.isEmpty()) {
        codigo->setText(codigoQuatro(procura.field(QStringLiteral("GL_CODIGO")).asInteger()));
        descricao->setText(procura.field(QStringLiteral("GL_DESCRICAO")).asString());
    }
}
