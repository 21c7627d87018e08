/*
 * Turns a typed CEP into an address on a registry's record tab. LigarPesquisaCEP ties the edit's
 * text and keys to the button, and the fills write the answer to the data set behind DtSrc; only
 * the city's name is also put straight into its edit. PreencherCEPComCidade relies on
 * ConsultarEnderecoCEP to have put the record in edit before it sets the remaining columns.
 */
#include "shell/PesquisaCEP.h"

#include "common/data/BancoPrincipal.h"
#include "common/data/Cadeia.h"
#include "common/library/FuncoesTexto.h"
#include "platform/data/DataSource.h"
#include "platform/ui/TratamentoErro.h"
#include "shell/ConsultaCodigo.h"
#include "shell/UCad_Basico.h"

#include <QLineEdit>
#include <QPushButton>

void LigarPesquisaCEP(QLineEdit *edtCep, QPushButton *botao, bool sempre)
{
    // Only digits count, so a mask does not matter: "12345-678" gives 8 and passes the test,
    // "12345-67" gives 7 and does not.
    const auto habilitar = [edtCep, botao, sempre] {
        botao->setEnabled(ConsultaCEP::Registrada() && (sempre || ApenasDigitos(edtCep->text()).size() > 7));
    };
    QObject::connect(edtCep, &QLineEdit::textChanged, botao, habilitar);
    // textChanged fires only on a later change, so the button's first state is set here.
    habilitar();
    LigarTeclasConsulta({edtCep}, {edtCep}, [botao] {
        if (botao->isEnabled())
            botao->click();
    });
}

std::optional<EnderecoCEP> ConsultarEnderecoCEP(TFrm_Cad_Basico &tela, QLineEdit *edtCep, const char *colunaCep,
                                                QLineEdit *edtEndereco, const char *colunaEndereco)
{
    std::optional<EnderecoCEP> endereco = ConsultaCEP::Consultar(&tela, ApenasDigitos(edtCep->text()));
    if (!endereco)
        return std::nullopt;
    ds::DataSet &registro = *tela.DtSrc->dataSet();
    // A record already being inserted or edited keeps its state and its other typed values.
    if (registro.state() == ds::DataSetState::Browse)
        registro.edit();
    registro.field(QString::fromLatin1(colunaCep)).setValue(endereco->cep);
    QString rua = endereco->logradouro;
    // An empty street stays empty instead of becoming a lone ", ".
    if (!rua.isEmpty())
        rua += QStringLiteral(", ");
    registro.field(QString::fromLatin1(colunaEndereco)).setValue(rua);
    edtEndereco->setFocus();
    return endereco;
}

void PreencherCEPComCidade(TFrm_Cad_Basico &tela, const ColunasEndereco &colunas)
{
    try {
        const auto endereco = ConsultarEnderecoCEP(tela, tela.controleCadastro<QLineEdit>("EdtCEP"), colunas.cep,
                                                   tela.controleCadastro<QLineEdit>("EdtEndereco"), colunas.endereco);
        if (!endereco)
            return;
        ds::DataSet &registro = *tela.DtSrc->dataSet();
        registro.field(QString::fromLatin1(colunas.bairro)).setValue(endereco->bairro);
        const LocalCEP local = LocalizarCidadeCEP(*endereco, BancoPrincipal());
        if (local.cidade) {
            registro.field(QString::fromLatin1(colunas.cidade)).setValue(*local.cidade);
            registro.field(QStringLiteral("CI_NOME")).setValue(local.nomeCidade);
        }
        tela.controleCadastro<QLineEdit>("EdtCidade")->setText(local.nomeCidade);
    } catch (...) {
        TratarErro(std::current_exception());
    }
}
