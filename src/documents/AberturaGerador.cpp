/*
 * Chooses which document window to open for a record by counting templates and generated
 * documents, and reaches the windows by registered name, so this code needs none of their classes.
 */
#include "documents/AberturaGerador.h"

#include "common/forms/ExibirModal.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QDialog>
#include <QWidget>
#include <memory>

void AbrirGeradorDoRegistro(QWidget *dono, const QSqlDatabase &db, const AberturaGerador &abertura, const QVariant &codigo)
{
    SqlQuery modelos(db);
    modelos.setSql(QStringLiteral("select count(*) from DOCUMENT where DC_TIPO = :TIPO"));
    modelos.setParam(QStringLiteral("TIPO"), abertura.tipo);
    modelos.open();
    if (modelos.value(0).toInt() == 0) {
        Dialogos::MessageDlg(abertura.semModelo, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    SqlQuery gerados(db);
    // Table and column names cannot be bound as parameters, so they go into the text as they stand
    // and must be valid SQL names; the record's code is bound.
    gerados.setSql(QStringLiteral("select count(*) from %1 where %2 = :PCODIGO").arg(abertura.tabelaGerados, abertura.colunaRegistro));
    gerados.setParam(QStringLiteral("PCODIGO"), codigo);
    gerados.open();
    const bool lista = gerados.value(0).toInt() > 0 && RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_DocumentosGerados"));
    ExibirJanelaRegistrada(dono, lista ? QStringLiteral("TFrm_DocumentosGerados") : QStringLiteral("TFrm_Documentos"),
                           [&](QWidget &janela) {
                               // The window's "tipo" property gets the kind word, not the short
                               // code in abertura.tipo used for the template count.
                               janela.setProperty("tipo", abertura.palavra);
                               janela.setProperty("codigo", codigo);
                           });
}

void AbrirAjudaDocumentos(QWidget *dono)
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_DocumentosAjuda"));
    if (!fabrica)
        return;
    // Owned here despite having a parent: deleting a QWidget also takes it off its parent, so it
    // is not deleted twice. A window that is not a QDialog is destroyed without being shown.
    std::unique_ptr<QWidget> ajuda(fabrica(dono));
    if (auto *dialogo = qobject_cast<QDialog *>(ajuda.get()))
        dialogo->exec();
}
