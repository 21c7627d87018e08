#pragma once

#include "common/data/PreenchimentoCEP.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class TFrm_Cad_Basico;

// The CEP edit and its button on a registry's record tab: F3 or Enter in the
// edit clicks the button; the button works only once the postal-code look-up
// is registered and, unless `sempre`, while the edit holds more than seven
// digits.
void LigarPesquisaCEP(QLineEdit *edtCep, QPushButton *botao, bool sempre);

// The first steps of every postal-code fill of a registry: the look-up on the
// typed CEP; on OK the record in edit, its CEP and street (with ", " for the
// number the user types next) set and the street edit focused. Nothing when
// the look-up is closed without OK.
std::optional<EnderecoCEP> ConsultarEnderecoCEP(TFrm_Cad_Basico &tela, QLineEdit *edtCep, const char *colunaCep,
                                                QLineEdit *edtEndereco, const char *colunaEndereco);

// The columns of a record's address that the fill with city sets.
struct ColunasEndereco
{
    const char *cep;
    const char *endereco;
    const char *bairro;  // the district's name
    const char *cidade;  // the city's code
};

// The postal-code fill with city, on the record tab's EdtCEP, EdtEndereco
// and EdtCidade: the address as ConsultarEnderecoCEP sets it, the district's
// name, then the city found or included (LocalizarCidadeCEP); the city's
// name goes to EdtCidade even when it was not included. Errors go to the
// application's handler; what was set before stays.
void PreencherCEPComCidade(TFrm_Cad_Basico &tela, const ColunasEndereco &colunas);
