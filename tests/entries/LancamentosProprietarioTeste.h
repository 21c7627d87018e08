/*
 * Keeps a database with one let property and helpers to change settings, add co-owners, type into
 * edits and read the owner entries back as text. A test prepares rows and settings first, drives a
 * window, then compares the stored rows with plain strings.
 */
#pragma once

#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// Owner 10 (DONO) of property 1, let to 20 (INQUILINO) by rental 1; clients
// 30 (CARLA) and 31 (ANA) to take as co-owners. Today is 15/03/2024.
class LancamentosProprietarioTeste : public DataModuloTeste
{
public:
    LancamentosProprietarioTeste()
    {
        // LO_PROPRIETARIO is left out, so owner 10 is tied to the rental only through property 1.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (30, 'CARLA')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (31, 'ANA')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DATAINICIOLOCACAO, LO_DIAPGTOLOC, "
                 "LO_DIAPGTOPROP) values (1, 1, 20, 'N', 1000, '2024-03-04', 5, 5)",
             })
            executar(QString::fromUtf8(sql));
    }

    void configurar(const char *coluna, const QVariant &valor)
    {
        // Changes the open dataset instead of running an update, so code reading the dataset sees
        // the value without a refresh.
        dm.cds_configuracoes.edit();
        dm.cds_configuracoes.field(QString::fromLatin1(coluna)).setValue(valor);
        dm.cds_configuracoes.post();
        dm.AplicarAlteracoes(dm.cds_configuracoes);
    }

    void coproprietarioImovel(int cliente, const char *percentual)
    {
        // The percentage goes into the SQL as written, so it needs a decimal point: (31, "25.5")
        // gives "values (1, 31, 25.5)", while a comma would add a fourth value.
        executar(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, %1, %2)")
                     .arg(cliente)
                     .arg(QString::fromLatin1(percentual)));
    }

    // Every stored owner entry, by key: one text per row of the columns asked
    // ("-" for an empty one; the value as stored, "75.00").
    QStringList lancamentos(const QString &colunas = QStringLiteral("LP_DESCRICAO, cast(LP_VALOR as varchar(20)), LP_MESREF, LP_VENCIMENTO")) const
    {
        SqlQuery q(db());
        q.setSql(QStringLiteral("select %1 from LANCPRO order by LP_CODIGO").arg(colunas));
        QStringList linhas;
        for (q.open(); !q.eof(); q.next()) {
            QStringList valores;
            // The column count comes from the query, so any select list works.
            for (int i = 0; i < q.fieldNames().size(); ++i) {
                const QVariant v = q.value(i);
                valores << (v.isNull()                                ? QStringLiteral("-")
                            : v.metaType().id() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yy"))
                                                                    : v.toString());
            }
            linhas << valores.join(QStringLiteral(" | "));
        }
        return linhas;
    }

    static void digitar(QLineEdit *edit, const QString &texto)
    {
        // Pending events run first so that focus handlers cannot undo the selection; the typed
        // text then replaces the old. Focus stays in the edit, so whatever happens on leaving it
        // is still to come.
        edit->setFocus();
        QApplication::processEvents();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }

    // Set before the constructor body runs its inserts.
    RelogioTeste relogio{QDate(2024, 3, 15)};
    GravadorDialogos dialogos;
};
