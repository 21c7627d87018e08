#pragma once

#include "common/forms/UArq_Pai.h"
#include "properties/FichaImovel.h"
#include "properties/RegrasImoveis.h"

#include <QList>

class AbaFotosImovel;
class AbaVistoria;
class PaginasTipoImovel;
class QButtonGroup;
class QLabel;
class QPushButton;
class TDM;

// The archived properties (IM_EXCLUIDO = 'S') over the main data module's
// cds_arqimoveis: the agency bar and quick search of the property registry
// (a whole number is the code alone), the filter, restore to the registry,
// deletion for good, the site removal mark, the registry's record pages
// shown read-only, and the property's co-owners, prospects, reservations,
// visits, contracts and sales.
class TFrm_Arq_Imoveis : public TFrm_Arq_Pai, public FichaImovel
{
    Q_OBJECT

public:
    explicit TFrm_Arq_Imoveis(TDM &dm, QWidget *owner = nullptr);
    ~TFrm_Arq_Imoveis() override;

    QLabel *DBTCodigo;
    QButtonGroup *RGTipo;
    // The archiving data of the shown property.
    QLabel *LblExclusaoData;
    QLabel *LblExclusaoUsuario;
    QLabel *LblExclusaoMotivo;
    QWidget *TSSituacaoSite;
    QLabel *DBTSituacaoSite;
    QPushButton *BrnRetirarSite;
    QWidget *TSParticipantes;
    QLabel *LblPercentual;
    PaginasTipoImovel *PaginasTipo;
    QWidget *TSInteressados;
    QLabel *LblInteressados;
    QWidget *TSReservas;
    QWidget *TSVisitas;
    QWidget *TSLocacoes;
    QWidget *TSVendas;
    QWidget *TSFotos;
    AbaFotosImovel *AbaFotos;
    QWidget *TSVistoria;
    AbaVistoria *AbaVistorias = nullptr;

    void BrnRetirarSiteClick();

    // The statements of the final delete: the business rows that keep a
    // property (table, key column) and the property's own rows that go with it.
    static const QList<std::pair<QString, QString>> &TabelasQueImpedem();
    static const QList<std::pair<QString, QString>> &TabelasDoImovel();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void MostrarDadosTipo();
    void BtnExecutaPesquisaClick() override;
    QList<PesquisaRapida> Pesquisas(const QString &texto) const override;
    bool Restaurar() override;
    QString MensagemRestaurado() const override;
    bool ExcluirDefinitivamente() override;

private:
    ConsultaMontada montarPesquisa(const QString &texto);
    void mostrarParticipantes();
    void mostrarInteressados();
    void mostrarFotos();
    // Deletes the archived property and its own rows in one transaction;
    // false (after saying why) when it is no longer archived or a business
    // row refers to it.
    bool excluirNoBanco(int imovel);

    TDM &m_dm;
    // The shared lists the tabs make read-only, with what they were before.
    QList<std::pair<ds::ClientDataSet *, bool>> m_listas;
    QString m_sqlInteressados;
};
