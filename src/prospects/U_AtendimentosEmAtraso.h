#pragma once

#include "common/reports/URelPai.h"
#include "prospects/OperacoesInteressados.h"

#include <QDialog>
#include <QVariant>
#include <functional>
#include <memory>

class Cadeia;
class QButtonGroup;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// "Relatório de Clientes Interessados" over the overdue list as filtered.
class TFrm_RelInteressados_AtendimentosEmAtraso : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelInteressados_AtendimentosEmAtraso(QObject *owner, TDM &dm, ds::DataSet &lista, const QString &linhaCorretor);

    rel::Rotulo *LblCorretor;

    // How the report is shown: a modal preview; tests keep it instead.
    static std::function<void(TFrm_RelInteressados_AtendimentosEmAtraso &, QWidget *)> &Emissao();
};

// "Cadastro de Interessados - Atendimentos em Atraso": prospects by their
// last attendance, those whose attendance period ran out in red; a broker
// user sees only their own. Given as properties: gerente ("S"/"N"), agencia
// and codigoAgencia (the registry's agency entry). Read back: atender (the
// user chose "&Atender Agora") and interessadoEscolhido.
class TFrm_AtendimentosEmAtraso : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString gerente MEMBER m_gerente)
    Q_PROPERTY(QString agencia MEMBER m_agencia)
    Q_PROPERTY(QVariant codigoAgencia MEMBER m_codigoAgencia)
    Q_PROPERTY(bool atender MEMBER m_atender)
    Q_PROPERTY(QString interessadoEscolhido MEMBER m_escolhido)

public:
    TFrm_AtendimentosEmAtraso(QWidget *owner, TDM &dm);
    ~TFrm_AtendimentosEmAtraso() override;

    void FiltrarAtendimentos();
    void BtnAtenderClick();
    void BtnRelatorioClick();
    void ExportarExcelClick();

    QLabel *LblTitulo;
    QLabel *PnGerencial;
    QLabel *LblCorretor;
    QComboBox *cbCorretor;
    QButtonGroup *RGStatus;
    QButtonGroup *RGAtendimentos;
    ds::DbGrid *DBGridLista;
    QLabel *LblQuantidade;
    ds::DbGrid *DBGridAtendimentos;
    QLabel *PnSemAtendimento;
    QLabel *PnCorretores;
    ds::DbGrid *DBGridCorretores;
    QPushButton *BtnAtender;
    QPushButton *BtnFechar;
    QPushButton *BtnFuncoes;
    QPushButton *BtnRelatorio;
    QMenu *PopFuncoes;
    // "LISTANDO ATENDIMENTO AOS INTERESSADOS..." while the list is read.
    QWidget *pnBuscandoRegistros;
    QLabel *pnBuscandoRegistrosInterior;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    bool corretorLogado() const;
    bool escopoDoCorretor() const;
    int diasAtendimento() const;
    QVariant corretorEscolhido() const;
    void mostrarSelecionado();
    void habilitar(bool sim);
    bool preparar();

    TDM &m_dm;
    std::unique_ptr<Cadeia> m_lista;
    std::unique_ptr<Cadeia> m_atendimentos;
    std::unique_ptr<Cadeia> m_corretores;
    ds::DataSource *m_fonte;
    ds::DataSource *m_fonteAtendimentos;
    ds::DataSource *m_fonteCorretores;
    QString m_gerente = QStringLiteral("N");
    QString m_agencia;
    QVariant m_codigoAgencia;
    bool m_atender = false;
    QString m_escolhido;
    QVariant m_selecionado;
    bool m_mostrado = false;
    bool m_preparado = false;
};
