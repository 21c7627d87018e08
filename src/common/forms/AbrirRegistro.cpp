/*
 * Runs another registry's window over a chain that may already be in use, then puts the chain
 * back. The order matters: EstadoCadeia records the chain, voltarAoInicio resets its statement
 * before the window is created, and a zero timer runs the search once the modal loop is turning.
 * On return the guards run in reverse order of declaration, so the window is freed before the
 * chain is restored. Without `registros` the chain steps are skipped.
 */
#include "common/forms/AbrirRegistro.h"

#include "common/data/Cadeia.h"
#include "common/data/ConsultaGuardada.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCad_Pai.h"
#include "platform/data/Field.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/TratamentoErro.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

#include <optional>

namespace {

// What a chain shows and how, to be given back after another window worked on it.
class EstadoCadeia
{
public:
    explicit EstadoCadeia(Cadeia &cadeia)
        : m_cadeia(cadeia)
        , m_consulta(cadeia)
        , m_filtro(cadeia.filter())
        , m_filtrado(cadeia.filtered())
        , m_indice(cadeia.indexFieldNames())
        , m_aberta(cadeia.isActive())
    {
        // A closed or empty chain has no row to return to; m_linha then stays 0 and m_chave empty.
        if (m_aberta && !cadeia.isEmpty()) {
            m_linha = cadeia.recNo();
            for (int i = 0; i < cadeia.fieldCount(); ++i)
                if (cadeia.field(i).providerFlags().testFlag(ds::ProviderFlag::InKey))
                    m_chave.append({cadeia.field(i).name(), cadeia.field(i).value()});
        }
        // Windows are matched by the address of their chain, so only those working on this very
        // object count. QPointer lets a window or tab destroyed meanwhile be skipped later.
        for (QWidget *w : QApplication::allWidgets())
            if (auto *janela = qobject_cast<TFrm_Cad_Pai *>(w); janela && &janela->controle().dados() == &cadeia)
                m_abas.append({janela, janela->PageControl1->currentWidget()});
    }

    // The window opened over the chain starts from the statement the registry
    // under it started from, not from that one's search and its values.
    void voltarAoInicio()
    {
        // Only the first window still alive is used; with none the chain keeps its present
        // statement.
        for (const auto &[janela, aba] : std::as_const(m_abas)) {
            if (!janela)
                continue;
            m_cadeia.close();
            m_cadeia.dst().close();
            m_cadeia.dst().setSql(janela->controle().SQLOriginal);
            return;
        }
    }

    void restaurar()
    {
        // Query, filter and order go back before the chain opens, because a row's place depends on
        // all three.
        m_consulta.devolver(m_cadeia);
        m_cadeia.setFilter(m_filtro);
        m_cadeia.setFiltered(m_filtrado);
        m_cadeia.setIndexFieldNames(m_indice);
        // With a single key field the row is located by value. With two, or when locate fails, row
        // 7 is taken again only if at least 7 records came back.
        if (m_aberta) {
            m_cadeia.open();
            // The row by its key when it has one field for it; else by its place.
            if (m_chave.size() != 1 || !m_cadeia.locate(m_chave.first().first, m_chave.first().second))
                if (m_linha > 0 && m_linha <= m_cadeia.recordCount())
                    m_cadeia.setRecNo(m_linha);
        }
        for (const auto &[janela, aba] : std::as_const(m_abas)) {
            if (!janela || !aba)
                continue;
            const int i = janela->PageControl1->indexOf(aba);
            if (i >= 0 && janela->PageControl1->isTabVisible(i))
                janela->PageControl1->setCurrentIndex(i);
        }
    }

private:
    Cadeia &m_cadeia;
    ConsultaGuardada m_consulta;
    QString m_filtro;
    bool m_filtrado;
    QString m_indice;
    bool m_aberta;
    int m_linha = 0;
    QList<std::pair<QString, QVariant>> m_chave;
    QList<std::pair<QPointer<TFrm_Cad_Pai>, QPointer<QWidget>>> m_abas;
};

} // namespace

bool AbrirRegistroModal(QWidget *dono, const QString &classe, const QString &codigo, Cadeia *registros)
{
    // Looked up before anything is touched, so an unknown class leaves the chain as it is.
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(classe);
    if (!fabrica)
        return false;
    std::optional<EstadoCadeia> estado;
    if (registros)
        estado.emplace(*registros);
    const auto restaurar = qScopeGuard([&estado] {
        if (!estado)
            return;
        // The guard runs in a destructor, where an escaping exception would end the program, so it
        // is reported here instead.
        try {
            estado->restaurar();
        } catch (...) {
            TratarErro(std::current_exception());
        }
    });
    if (estado)
        estado->voltarAoInicio();
    QPointer<QWidget> janela = fabrica(dono);
    if (!janela)
        return false;
    const auto liberar = qScopeGuard([janela] {
        if (janela)
            delete janela.data();
    });
    // Closing must not delete the window, since the guard above owns that; its QPointer covers a
    // window destroyed some other way.
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    janela->setWindowFlags(Qt::Window);
    // Registries take their base query when first shown: the search runs then.
    QTimer::singleShot(0, janela, [janela, codigo] {
        if (auto *pesquisa = janela->findChild<QLineEdit *>(QStringLiteral("EdtPesquisa")))
            pesquisa->setText(codigo);
        if (auto *executar = janela->findChild<QPushButton *>(QStringLiteral("BtnExecutaPesquisa")))
            executar->click();
        auto *abas = janela->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        auto *cadastro = janela->findChild<QWidget *>(QStringLiteral("TSCadastro"));
        if (abas && cadastro)
            abas->setCurrentWidget(cadastro);
    });
    ExibirModal(janela, true);
    return true;
}
