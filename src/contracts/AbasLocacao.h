#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class TDMSearch;
namespace ds {
class ClientDataSet;
class DbGrid;
}

// The red busy panel of a registry showing `texto` (none when empty) until
// this goes out of scope, whatever happens meanwhile.
class PainelOcupado
{
public:
    PainelOcupado(QWidget *painel, QLabel *rotulo, const QString &texto);
    ~PainelOcupado();
    PainelOcupado(const PainelOcupado &) = delete;
    PainelOcupado &operator=(const PainelOcupado &) = delete;

private:
    QWidget *m_painel = nullptr;
};

// The contract registry's tabs of what other subsystems recorded for the
// current contract: tenant and owner receipts with their items, pending
// entries, collection titles with their items, adjustments and service
// invoices. A tab lists only while it is shown; the shared lists of the
// look-up module get their text back when it hides and when the registry
// closes, so no other screen finds them narrowed to one contract.
class AbasLocacao : public QObject
{
    Q_OBJECT

public:
    struct Aba;

    // `ocupado` and `textoOcupado`: the registry's busy panel and its text.
    AbasLocacao(QTabWidget &abas, TDMSearch &busca, ds::ClientDataSet &locacoes, QWidget *dono, QWidget *ocupado, QLabel *textoOcupado);
    ~AbasLocacao() override;

    // By object name: the tab, its list and item grids, its buttons.
    QHash<QString, ds::DbGrid *> Grades;
    QHash<QString, QPushButton *> Botoes;

    // The receipts, payments or adjustments tab, when current, lists again
    // what other windows changed.
    void AtualizarAoAtivar();

    // Every list this object narrowed closed and given its text back.
    void Restaurar();

private:
    void mostrar(const Aba &aba);
    void esconder(const Aba &aba);
    void seguirItens(const Aba &aba);
    void atualizarBotoes(const Aba &aba);
    void abrir(const Aba &aba, int botao);

    QTabWidget &m_abas;
    TDMSearch &m_busca;
    ds::ClientDataSet &m_locacoes;
    QWidget *m_dono;
    QWidget *m_ocupado;
    QLabel *m_textoOcupado;
    QWidget *m_atual = nullptr;
    QHash<QString, QString> m_textos;  // list name → its text before the tab narrowed it
    QHash<QString, QLabel *> m_cabecalhos;
};
