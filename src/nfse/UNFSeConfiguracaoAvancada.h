#pragma once

#include <QDialog>
#include <QHash>

class Cadeia;
class QLabel;
class QPushButton;
class QWidget;
namespace ds {
class DataSource;
}

// The advanced withholding defaults of one agency and relation: the row the
// caller put into edit (or began) on `avancadas`.
class TFrm_NFSeConfiguracaoAvancada : public QDialog
{
    Q_OBJECT

public:
    TFrm_NFSeConfiguracaoAvancada(Cadeia &avancadas, const QString &tipo, QWidget *parent = nullptr);

    QWidget *controle(const QString &coluna) const { return m_controles.value(coluna); }

    QLabel *LblTipo = nullptr;
    QPushButton *BtnGravar = nullptr;
    QPushButton *BtnCancelar = nullptr;

    void BtnGravarClick();
    void BtnCancelarClick();

protected:
    void reject() override;

private:
    Cadeia &m_avancadas;
    ds::DataSource *DtSrc = nullptr;
    QHash<QString, QWidget *> m_controles;
};
