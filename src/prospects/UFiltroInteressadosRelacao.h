#pragma once

#include "common/reports/UFiltro_Pai.h"
#include "prospects/OperacoesInteressados.h"

#include <QVariant>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class TDMReport;

// "Interessados - Relação": the prospects registered in an interval, by
// situation, interest, broker or agency, in the analytic, synthetic or
// summary layout. Given as properties: modo ("NORMAL" from the registry,
// "MORTO" from the archive), gerente ("S"/"N"), agencia and codigoAgencia
// (the opener's agency entry).
class TFrm_FiltroInteressadosRelacao : public TFrm_FiltroPai
{
    Q_OBJECT
    Q_PROPERTY(QString modo MEMBER m_modo)
    Q_PROPERTY(QString gerente MEMBER m_gerente)
    Q_PROPERTY(QString agencia MEMBER m_agencia)
    Q_PROPERTY(QVariant codigoAgencia MEMBER m_codigoAgencia)

public:
    TFrm_FiltroInteressadosRelacao(QWidget *owner, TDMReport &dmReport);

    void BtnImprimirClick() override;
    void BtnGrupoClick();
    // False when the typed code names no broker (the name is cleared).
    bool EdtCodGrupoExit();

    QLineEdit *EdtDataIni;
    QLineEdit *EdtDataFim;
    QButtonGroup *RGSituacao;
    QButtonGroup *RGTipo;
    QButtonGroup *RGInteresse;
    QButtonGroup *RGSelecao;
    QLineEdit *EdtCodGrupo;
    QLineEdit *EdtGrupo;
    QPushButton *BtnGrupo;

private:
    void recusarCorretor();

    TDMReport &m_dmReport;
    QString m_modo = QStringLiteral("NORMAL");
    QString m_gerente = QStringLiteral("N");
    QString m_agencia;
    QVariant m_codigoAgencia;
    bool m_porCodigo = false;
};
