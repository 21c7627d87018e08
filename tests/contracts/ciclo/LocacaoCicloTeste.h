#pragma once

#include "EdicaoGrade.h"

#include "DataModuloTeste.h"
#include "GravadorDialogos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// A contract of property 1 (owner 10) let to client 20, with the columns a
// test gives, and `cds_locacoes` positioned on it as the registry leaves it.
class LocacaoCicloTeste : public DataModuloTeste
{
public:
    // `colunas` and `valores`: extra columns of the contract, as SQL text.
    void inserirLocacao(const QString &colunas = {}, const QString &valores = {}, int codigo = 1)
    {
        if (!m_cadastros) {
            for (const char *sql : {
                     "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
                     "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
                     "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_VALORESPLOCACAO) values (1, 'RUA A', 10, 1000)",
                 })
                executar(QString::fromUtf8(sql));
            m_cadastros = true;
        }
        executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DATAINICIOLOCACAO, "
                                "LO_DATAINICIOCONTR, LO_DATAFIMCONTR, LO_DATALOCACAO, LO_QTDMESESCONTRATO, LO_TAXAADM, LO_DIABASE, LO_DIAPGTOLOC, "
                                "LO_DIAPGTOPROP%1) "
                                "values (%2, 1, 20, 'N', 900, '2016-03-10', '2016-03-10', '2018-09-10', '2016-03-10', 30, 10, 1, 5, 10%3)")
                     .arg(colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas)
                     .arg(codigo)
                     .arg(valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
        posicionar(codigo);
    }

    void posicionar(int codigo)
    {
        if (dm.cds_locacoes.isActive())
            dm.cds_locacoes.close();
        dm.cds_locacoes.open();
        dm.cds_locacoes.locate(QStringLiteral("LO_CODIGO"), codigo);
    }

    // A value of the stored contract.
    QVariant coluna(const char *nome, int codigo = 1) const
    {
        return ler(QStringLiteral("select %1 from LOCACOES where LO_CODIGO = %2").arg(QString::fromLatin1(nome)).arg(codigo));
    }

    // The first column of every row a query gives, as text.
    QStringList primeiraColuna(const QString &sql) const
    {
        SqlQuery q(db());
        q.setSql(sql);
        QStringList r;
        for (q.open(); !q.eof(); q.next())
            r << q.value(0).toString();
        return r;
    }

    // Types a text into an edit as a user does: focus, select all, type.
    static void digitar(QLineEdit *edit, const QString &texto)
    {
        edit->setFocus();
        QApplication::processEvents();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }

    // Types a value into a grid cell (F2 opens its editor) and confirms it with Enter.
    static void editarCelula(QAbstractItemView *grade, int linha, int coluna, const QString &texto)
    {
        EditarCelula(grade, linha, coluna, texto);
    }

    // Clicks a check box on its box (its label may not reach the middle).
    static void marcar(QCheckBox *caixa) { QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2)); }

    GravadorDialogos dialogos;

private:
    bool m_cadastros = false;
};
