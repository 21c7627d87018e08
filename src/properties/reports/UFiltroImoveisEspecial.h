#pragma once

#include "properties/reports/CriteriosImoveis.h"

#include "common/forms/UFiltroEspecial.h"

#include <array>

class Cadeia;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The special property filter ("Filtro de Imóveis"): the property's own
// criteria, its related records and its publication flags on three tabs,
// turned by CriteriosImoveis into the condition the registry adds to its
// list and the words it shows above it.
class TFrm_FiltroImoveisEspecial : public TFrm_FiltroEspecial
{
    Q_OBJECT

public:
    explicit TFrm_FiltroImoveisEspecial(QWidget *owner);

    void AbrirConsulta(CriteriosImoveis::Relacionado r);
    void CodigoExit(CriteriosImoveis::Relacionado r);
    void RGTipoClick();
    void EdtCodImovelIExit();

    // What the screen holds, as the filter's criteria.
    CriteriosImoveis Criterios() const;

    QLineEdit *EdtCodImovelI;
    QLineEdit *EdtCodImovelF;
    std::array<QButtonGroup *, CriteriosImoveis::QtdeEscolhas> RGEscolha;
    QCheckBox *CBVenda;
    QCheckBox *CBLocacao;
    std::array<QLineEdit *, CriteriosImoveis::QtdeDatas> EdtDataDe;
    std::array<QLineEdit *, CriteriosImoveis::QtdeDatas> EdtDataAte;
    std::array<QCheckBox *, CriteriosImoveis::QtdePares> CBSim;
    std::array<QCheckBox *, CriteriosImoveis::QtdePares> CBNao;
    std::array<QCheckBox *, 3> CBFinalidade;
    std::array<QLabel *, CriteriosImoveis::QtdeRelacionados> LblRelacionado;
    std::array<QLineEdit *, CriteriosImoveis::QtdeRelacionados> EdtCodigo;
    std::array<QLineEdit *, CriteriosImoveis::QtdeRelacionados> EdtNome;
    std::array<QPushButton *, CriteriosImoveis::QtdeRelacionados> BtnConsulta;

protected:
    ResultadoFiltro Montar() const override { return Criterios().Montar(); }
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *criarAbaCadastro();
    QWidget *criarAbaRelacionados();
    QWidget *criarAbaPublicacao();
    QWidget *pares(QWidget *aba, std::initializer_list<CriteriosImoveis::Par> quais);
    QString letraTipo() const;
    Cadeia &lista(CriteriosImoveis::Relacionado r);
    int relacionadoDe(QObject *edit) const;
};
