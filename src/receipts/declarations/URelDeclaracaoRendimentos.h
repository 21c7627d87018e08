#pragma once

#include "common/reports/URelPai.h"
#include "receipts/declarations/DeclaracaoRendimentos.h"

#include "platform/report/FonteDados.h"

// The yearly income statements, one page per rental and owner with its
// items: the agency block under the page heading, the parties and the
// property, the items and their totals. The owner's statement
// ("Declaração de Rendimento de Aluguéis") shows value, fee, due month,
// payment date and amount passed on; the tenant's ("Declaração de Pagamento
// de Aluguéis") the values, totalling the positive ones.
class TFrm_RelDeclaracaoRendimentos : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelDeclaracaoRendimentos(QObject *owner, TDM &dm, const QList<declaracao::Declaracao> &declaracoes);

    // The agency block, as the filter's "Dados da Imobiliária" hold it.
    struct Imobiliaria
    {
        QString razao, endereco, cep, fone, cnpj, cpf, creci;
    };
    void SetImobiliaria(const Imobiliaria &imobiliaria);
    // "Ocultar Data Pagamento": the "Pagamento" column, caption and field.
    void OcultarPagamento();

    rel::Rotulo *lblRazao;
    rel::Rotulo *lblEndereco;
    rel::Rotulo *lblCEP;
    rel::Rotulo *lblFone;
    rel::Rotulo *lblCNPJ;
    rel::Rotulo *lblCPF;
    rel::Rotulo *lblCRECI;
    rel::Rotulo *LblPagamento = nullptr;
    rel::TextoCampo *CampoPagamento = nullptr;

protected:
    TFrm_RelDeclaracaoRendimentos(QObject *owner, TDM &dm, const QList<declaracao::Declaracao> &declaracoes,
                                  declaracao::Modelo modelo);

private:
    rel::FonteMemoria m_linhas;
};

class TFrm_RelDeclaracaoRendimentosLocatario : public TFrm_RelDeclaracaoRendimentos
{
    Q_OBJECT

public:
    TFrm_RelDeclaracaoRendimentosLocatario(QObject *owner, TDM &dm, const QList<declaracao::Declaracao> &declaracoes);
};
