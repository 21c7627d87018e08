#pragma once

#include <QDialog>
#include <QVariant>
#include <memory>

class Cadeia;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ds {
class DataSource;
class DbGrid;
class Field;
}

// "ATENDIMENTOS AGENDADOS - Consulta": the active prospects whose next
// attendance is scheduled up to a date, for the registry to open one.
// Given as properties: gerente ("S"/"N"), agencia and codigoAgencia (the
// registry's agency entry). Read back: interessadoEscolhido.
class TFrm_ConAtendimentos : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString gerente MEMBER m_gerente)
    Q_PROPERTY(QString agencia MEMBER m_agencia)
    Q_PROPERTY(QVariant codigoAgencia MEMBER m_codigoAgencia)
    Q_PROPERTY(QString interessadoEscolhido MEMBER m_escolhido)

public:
    explicit TFrm_ConAtendimentos(QWidget *owner);
    ~TFrm_ConAtendimentos() override;

    // False when the date typed is no date (the list is left as it was).
    bool BtnExecutaPesquisaClick();
    void BtnSelecionarClick();
    void DBGrid2TitleClick(ds::Field *campo);

    QLineEdit *EdtData;
    QPushButton *BtnExecutaPesquisa;
    ds::DbGrid *DBGrid2;
    QLabel *LblQuantidade;
    QPushButton *BtnSelecionar;
    QPushButton *BitBtn1;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    std::unique_ptr<Cadeia> m_lista;
    ds::DataSource *m_fonte;
    QString m_gerente = QStringLiteral("N");
    QString m_agencia;
    QVariant m_codigoAgencia;
    QString m_escolhido;
    bool m_mostrado = false;
};
