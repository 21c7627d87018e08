#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

class Cadeia;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
class TFrm_RelPai;
class TFrm_RelPaiSimples;
namespace ds {
class DataSource;
class DbGrid;
}

// What one criterion of a live list adds to the base text: nothing, a
// condition with its bound values, or a value no condition can take (a
// letter in a code box), which refuses the whole filter before any text runs.
struct CondicaoLista
{
    enum class Estado { Nenhuma, Ativa, Invalida };
    Estado estado = Estado::Nenhuma;
    QString texto;
    QList<std::pair<QString, QVariant>> valores;

    static CondicaoLista Nenhuma() { return {}; }
    static CondicaoLista Invalida() { return {Estado::Invalida, {}, {}}; }
    static CondicaoLista Com(const QString &texto, QList<std::pair<QString, QVariant>> valores = {})
    {
        return {Estado::Ativa, texto, std::move(valores)};
    }
};

// The live-list report filter: a list of its own (query, provider, client
// dataset) rebuilt from the base text at every change of a criterion, each
// criterion a control with the condition and bound value it stands for, an
// order table, "<n> Registros Listados" under the grid, and the report of
// the rows listed. A refused filter says "Desculpe, filtro não suportado."
// and lists everything. Closing gives the list its base text back.
// A descendant lays its controls into Criterios, declares them in the order
// their conditions join the text, sets the orders and calls Iniciar.
class TFrm_FiltroListaPai : public QDialog
{
    Q_OBJECT

public:
    struct Coluna
    {
        QString campo;
        QString titulo;  // empty: the field's own
        QString formato = {};
    };
    struct Ordem
    {
        QString legenda;
        QString clausula;  // " ORDER BY ..."
    };

    TFrm_FiltroListaPai(QWidget *owner, TDM &dm, const QString &tituloJanela, const QString &titulo,
                        const QString &sqlBase, QList<Coluna> colunas);
    ~TFrm_FiltroListaPai() override;

    Cadeia &lista() { return *m_lista; }
    const QString &SQLBase() const { return m_sqlBase; }
    // The text the list was last opened on, and the values bound to it.
    const QString &SQLMontado() const { return m_sqlMontado; }

    // Restores the base text, adds each active criterion's condition and the
    // order, and reopens the list.
    void AtualizarLista();
    void BtnGerarClick();

    QLabel *LblTitulo;
    QGridLayout *Criterios;
    QButtonGroup *RGOrdem = nullptr;
    ds::DbGrid *DBGrid;
    QLabel *lbInfo;
    QPushButton *BtnGerar;
    QPushButton *BtnFechar;

    // The property box: code, address and look-up (AdicionarCaixaImovel).
    QLineEdit *EdtImovel = nullptr;
    QLineEdit *EdtEndereco = nullptr;
    QPushButton *BtnImovel = nullptr;

    bool PreVisualizar = true;

protected:
    using Leitura = std::function<CondicaoLista()>;

    // A criterion in the order of the text; `controle`'s changes rebuild the
    // list (combo boxes, check boxes: any other control calls AtualizarLista).
    void AdicionarCriterio(QWidget *controle, Leitura leitura);
    // A choice whose item i (from 1) stands for `valores[i - 1]` of `coluna`;
    // the first item adds nothing.
    void CriterioEscolha(QComboBox *escolha, const QString &coluna, const QStringList &valores);
    // A ticked box stands for `coluna` = `valor`.
    void CriterioMarcado(QCheckBox *caixa, const QString &coluna, const QString &valor);
    // "Todos" and the users a statement lists (US_CODIGO, US_USUARIO; codes
    // of 1000 and above left out), each item's text by `texto`, its code as
    // the item's data; the item's code stands for `coluna`.
    void CriterioUsuario(QComboBox *escolha, const QString &todos, const QString &sqlUsuarios, const QString &coluna,
                         const std::function<QString(int, const QString &)> &texto);
    // The property box in row `linha` of Criterios: the list follows every
    // change of the code (`coluna`); leaving it checks the code against
    // `sqlProcura` (:PCODIGO bound), the button opens `consulta` titled
    // `tituloConsulta`.
    void AdicionarCaixaImovel(int linha, const QString &coluna, const QString &sqlProcura, Cadeia *consulta,
                              const QString &tituloConsulta);
    void DefinirOrdens(const QList<Ordem> &ordens, int marcada = 0);
    QString OrdemEscolhida() const;
    // The first build; the controls' changes rebuild from here on.
    void Iniciar();

    // The report of the rows listed (its columns); the base sets the titles,
    // the description and the rows, then emits it.
    virtual std::unique_ptr<TFrm_RelPai> CriarRelatorio() = 0;
    virtual void EmitirRelatorio(TFrm_RelPaiSimples &relatorio);

    void keyPressEvent(QKeyEvent *evento) override;
    void done(int resultado) override;

    TDM &DM;

private:
    void abrir(const QString &sql, const QList<std::pair<QString, QVariant>> &valores);
    void restaurarBase();
    void atualizarInfo();
    void EdtImovelExit();
    void BtnImovelClick();

    struct Criterio
    {
        QWidget *controle;
        Leitura leitura;
    };

    std::unique_ptr<Cadeia> m_lista;
    ds::DataSource *m_fonte;
    QString m_sqlBase;
    QString m_sqlMontado;
    QString m_titulo;
    QList<Coluna> m_colunas;
    QList<Criterio> m_criterios;
    QList<Ordem> m_ordens;
    QString m_sqlProcuraImovel;
    Cadeia *m_consultaImovel = nullptr;
    QString m_tituloConsultaImovel;
    bool m_iniciado = false;
};
