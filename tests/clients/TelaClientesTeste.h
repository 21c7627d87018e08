/*
 * Drives the real client window against a fresh database. The fixture's constructor inserts the
 * places and clients, abrir shows the window, and the helpers then type, press keys and read the
 * current record as a user would see it. Rights come from a source shared by the whole program, so
 * the destructor resets it after closing the window. A test sets its rights and extra rows before
 * abrir when the window has to see them from the start.
 */
#pragma once

#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "clients/UCad_Clientes.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/library/DireitosUsuario.h"

#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include <gtest/gtest.h>

// Types as a keyboard would, accented letters included.
inline void Digitar(QWidget *w, const QString &texto)
{
    // Focus comes first because the window reacts to fields being entered and left, not just to
    // their text.
    w->setFocus();
    // A masked edit takes its digits from the first position.
    if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->inputMask().isEmpty())
        e->home(false);
    // The char form of keyClick covers ASCII alone. Other letters, such as "ã", are sent as an
    // event that carries the text without a known key.
    for (const QChar c : texto) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The client registry on a fresh database with a few places and clients:
// 12 (an owner with CPF 529.982.247-25), 20 archived (CPF 111.444.777-35).
class TelaClientesTeste : public ::testing::Test
{
protected:
    // The data module must exist before the two modules built on it, which holds because m is
    // declared ahead of them.
    TelaClientesTeste()
        : dm2(m.dm)
        , busca(m.dm)
    {
        for (const char *sql : {
                 "delete from ESTADOS where ES_UF <> 'PR'",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'Campo Largo', 'PR')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF, CL_FONERES, CL_EMAIL, CL_PROPIETARIO, CL_TIPOPESSOA, "
                 "CL_EXCLUIDO, CL_ENDERECORES, CL_CIDADERES) values (12, 'Davila Souza', '52998224725', '4133330000', 'dav@x.com', "
                 "'S', 'F', 'N', 'Rua A, 1', 1)",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF, CL_PROPIETARIO, CL_TIPOPESSOA, CL_EXCLUIDO, CL_ENDERECORES, "
                 "CL_CIDADERES) values (20, 'Arquivado', '11144477735', 'S', 'F', 'S', 'Rua B, 2', 1)",
             })
            m.executar(QString::fromLatin1(sql));
    }

    ~TelaClientesTeste() override
    {
        // An open insert or edit is cancelled first, so the window is not destroyed in the middle
        // of a change.
        if (tela && m.dm.cds_clientes.isActive() && m.dm.cds_clientes.state() != ds::DataSetState::Browse)
            m.dm.cds_clientes.cancel();
        tela.reset();
        DireitosUsuario::DefinirFonte({});
    }

    // Rights of the logged user; the others read "S".
    void direitos(const QHash<QString, QString> &flags)
    {
        // The lambda keeps its own copy of the flags, so it stays valid after the argument is
        // gone.
        DireitosUsuario::DefinirFonte([flags](const QString &coluna) { return flags.value(coluna, QStringLiteral("S")); });
    }

    // Contains a fatal assertion, which leaves just this function. Callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void abrir()
    {
        tela = std::make_unique<TFrm_Cad_Clientes>(nullptr, m.dm, dm2);
        // The unique_ptr owns the window; deletion on close would free it a second time.
        tela->setAttribute(Qt::WA_DeleteOnClose, false);
        tela->show();
        tela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    }

    // Keys go to the focused widget, as from a keyboard, or to the window when nothing has the
    // focus.
    void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : tela.get(), k); }

    Cadeia &clientes() { return m.dm.cds_clientes; }
    QString valor(const char *campo) { return clientes().field(QString::fromLatin1(campo)).asString(); }

    template<class T = QWidget>
    T *w(const char *nome)
    {
        // A name that is not found records a failure and returns null.
        T *achado = tela->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(achado) << nome;
        return achado;
    }

    // A new person who passes every check of the save: name, address, city,
    // a fresh CPF and the owner's role.
    void novoClienteValido(const QString &nome, const QString &cpf = QStringLiteral("93541134780"))
    {
        tecla(Qt::Key_F2);
        ASSERT_EQ(clientes().state(), ds::DataSetState::Insert);
        preencherClienteValido(nome, cpf);
    }
    // Expects the record to be open for input already. City 2 is Campo Largo from the constructor,
    // an empty CPF leaves that field untouched, and the click toggles the owner box, so it has to
    // start unchecked.
    void preencherClienteValido(const QString &nome, const QString &cpf = QStringLiteral("93541134780"))
    {
        Digitar(tela->EdtNome, nome);
        Digitar(tela->EdtEnderecoRes, QStringLiteral("Rua Nova, 10"));
        Digitar(tela->EdtCidadeRes, QStringLiteral("2"));
        if (!cpf.isEmpty())
            Digitar(tela->EdtCPF, cpf);
        w<QCheckBox>("CBPROPIETARIO")->click();
    }

    // Members are built in this order and destroyed in reverse: the fixed date is in place before
    // the data module, and the window goes before the data it shows.
    RelogioTeste hoje{QDate(2024, 3, 15)};
    DataModuloTeste m;
    TDM_2 dm2;
    TDMSearch busca;
    std::unique_ptr<TFrm_Cad_Clientes> tela;
};
