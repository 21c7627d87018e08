#pragma once

#include "common/reports/URelPai.h"
#include "common/reports/UFiltro_Pai.h"
#include "nfse/LoteRecibosNFSe.h"
#include "platform/core/Currency.h"
#include "platform/data/MemDataSet.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class TDMReport;

// "Nota Fiscal De Serviços Eletrônica": the listed NFS-e, landscape, with the
// sums of the positive amounts.
class TFrm_RelNFSE : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelNFSE(QObject *owner, TDM &dm, ds::DataSet &notas);

    Currency TotalServicos, TotalLiquido, TotalDeducoes, TotalIr, TotalCofins;

    // "1" "Não Enviada" … "4" "Processada com Sucesso "; others as stored.
    static QString SituacaoRetorno(const QString &codigo);
};

// "Relatório de Recibos para Geração de NFS-e": the selection window's rows
// in their current order, with the totals of paid value, fee and value.
class TFrm_RelNFSELOTE : public TFrm_RelPai
{
    Q_OBJECT

public:
    // `descricao`: "Referente ao mês …" or "Referente ao intervalo de … a …".
    TFrm_RelNFSELOTE(QObject *owner, TDM &dm, const QList<LinhaReciboNFSe> &linhas, const QString &descricao);

    Currency TotalValorPago, TotalComissao, TotalValor;

private:
    ds::MemDataSet m_linhas;
};

// "NFSE - Relatório": the registry's period narrowed by agency, batch,
// sending state, return situation and kind, in one of six orders. Every
// value bound; a choice of "all" adds no condition.
class TFrm_FiltroNFSE : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    // `de`/`ate`: the registry's "Emissão de" and "até" (dd/MM/yyyy).
    TFrm_FiltroNFSE(QWidget *owner, TDM &dm, TDMReport &relatorios, const QString &de, const QString &ate);

    void BtnImprimirClick() override;

    QComboBox *CbAgencia;
    QButtonGroup *RGLote, *RGEnvio, *RGRetorno, *RGRelacao, *RGOrdemNFSe;
    QLineEdit *EdtLote;

private:
    TDM &m_dm;
    TDMReport &m_relatorios;
    QString m_de, m_ate;
};

// The registry's report button.
void RelatorioNFSeRegistro(QWidget *dono, TDM &dm, const QString &de, const QString &ate);
