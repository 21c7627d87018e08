/*
 * Helpers that screens share for working on a dataset and on the widgets that show it. The dataset
 * functions walk the fields in their own order and rely on it: a required-field check stops at the
 * first failure, a copy matches values to fields by index, and an export keeps headings and cells
 * aligned. The widget functions rearrange a grid's columns by field name and lock controls that
 * have no field binding. The functions keep no state here, but the copy reports progress through
 * the global Frm_Aguarde when it exists.
 */
#include "common/forms/FuncoesDataSet.h"

#include "common/forms/UAguarde.h"

#include "platform/data/DataSet.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

bool VerificaCamposObrigatorios(ds::DataSet &dataSet)
{
    for (ds::Field *f : dataSet.fields()) {
        if (!f->required() || !f->isNull())
            continue;
        // A post inside a caller's transaction says it once that one ended.
        RegistroTransacoes::QuandoLivre([texto = QStringLiteral("Por Favor, informe o campo \"%1\" antes de gravar!").arg(f->displayLabel())] {
            // The text is captured by value because this may run later, when the field is no
            // longer at hand.
            Dialogos::MessageDlg(texto, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        });
        f->showControl();
        return false;
    }
    return true;
}

void DuplicaRegistro(ds::DataSet &dataSet, int registro, const QStringList &excluidos, const QString &campoChave)
{
    const int total = dataSet.fieldCount();
    if (Frm_Aguarde)
        Frm_Aguarde->ProgressBar1->setMaximum(total);
    // All values are read before append, which moves the dataset off the source row. Excluded
    // fields are read too, so that index i means the same field in `valores` and in the dataset.
    dataSet.setRecNo(registro);
    QVector<QVariant> valores;
    for (const ds::Field *f : dataSet.fields())
        valores << f->value();
    dataSet.append();
    dataSet.setTag(1);
    // Guards put the tag and each read-only flag back even if setting a value throws.
    const auto fim = qScopeGuard([&dataSet] { dataSet.setTag(0); });
    for (int i = 0; i < total; ++i) {
        // Lets the wait dialog repaint while the loop holds the thread.
        QCoreApplication::processEvents();
        if (Frm_Aguarde)
            Frm_Aguarde->Avancar(i);
        ds::Field &f = dataSet.field(i);
        // The key is skipped so that the value given by the new-record rules survives; names
        // compare without regard to case.
        if (excluidos.contains(f.name(), Qt::CaseInsensitive) || f.kind() == ds::FieldKind::Calculated
            || f.name().compare(campoChave, Qt::CaseInsensitive) == 0)
            continue;
        const bool somenteLeitura = f.readOnly();
        f.setReadOnly(false);
        const auto restaura = qScopeGuard([&f, somenteLeitura] { f.setReadOnly(somenteLeitura); });
        f.setValue(valores.at(i));
    }
}

TabelaExportacao TabelaDoDataSet(ds::DataSet &dataSet, const QStringList &omitidos)
{
    dataSet.open();
    TabelaExportacao tabela;
    QList<const ds::Field *> campos;
    for (const ds::Field *f : dataSet.fields())
        if (!omitidos.contains(f->name(), Qt::CaseInsensitive)) {
            // The field and its heading are added together, so each row built from `campos` has
            // its cells under the right columns.
            campos << f;
            tabela.colunas << ColunaExportacao{f->displayLabel(), f->type()};
        }
    // This moves the dataset's own cursor and leaves it past the last row.
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
        QVector<QVariant> linha;
        linha.reserve(campos.size());
        for (const ds::Field *f : std::as_const(campos))
            linha << f->value();
        tabela.linhas << linha;
    }
    return tabela;
}

void MostrarSoColunas(ds::DbGrid &grade, const QStringList &colunas)
{
    QHash<QString, int> logicas;
    // fieldAt returning null ends the scan. Names are matched case-sensitively here, unlike in the
    // functions above.
    for (int i = 0; grade.fieldAt(i); ++i) {
        logicas.insert(grade.fieldAt(i)->name(), i);
        grade.setColumnHidden(i, !colunas.contains(grade.fieldAt(i)->name()));
    }
    // In the order given: each moved to its place keeps the ones before it.
    QHeaderView *cabecalho = grade.horizontalHeader();
    // Names the grid lacks take no place. With columns A, B, C and the list B, A: B moves from 1
    // to 0, giving B, A, C, then A is already at 1 and stays.
    int lugar = 0;
    for (const QString &coluna : colunas)
        if (const auto i = logicas.constFind(coluna); i != logicas.cend())
            cabecalho->moveSection(cabecalho->visualIndex(*i), lugar++);
}

void SoCamposDoRegistro(QWidget *raiz)
{
    using ds::FieldBinding;
    for (QLineEdit *e : raiz->findChildren<QLineEdit *>())
        if (!FieldBinding::ligado(e))
            e->setReadOnly(true);
    for (QPlainTextEdit *e : raiz->findChildren<QPlainTextEdit *>())
        if (!FieldBinding::ligado(e))
            e->setReadOnly(true);
    for (QAbstractButton *b : raiz->findChildren<QAbstractButton *>()) {
        // Push buttons are hidden even when bound to a field; the binding only decides for the
        // other kinds, such as check boxes.
        if (qobject_cast<QPushButton *>(b))
            b->hide();
        else if (!FieldBinding::ligado(b))
            b->setEnabled(false);
    }
}
