/*
 * Sets up the landscape listing of contracts grouped by TIPO_GARANTIA, leaving the column layout
 * to the base class and adding the title, the company name and a group heading.
 */
#include "contracts/relatorios/URelLocacoesGarantia.h"

#include "common/data/UDM.h"

namespace {

// Owner and tenant are read as PROPRIETARIO and LOCATARIO, not as the CL_NOME_1 and CL_NOME of the
// other listings, so the rows must carry these names.
const TFrm_RelLocacoesLista::Coluna Colunas[] = {
    {"Cód", "LO_CODIGO", 5},
    {"Proprietário", "PROPRIETARIO", 17},
    {"Locatário", "LOCATARIO", 17},
    {"Endereço", "IM_ENDERECO", 20},
    {"Fiador", "TEM_FIADOR", 5},
    {"Apólice", "APOLICE", 10},
    {"Vencimento", "VENCIMENTO", 8},
    {"Companhia", "COMPANHIA", 12},
    {"Caução", "CAUCAO", 8, true},
};

} // namespace

TFrm_RelLocacoesGarantia::TFrm_RelLocacoesGarantia(QObject *owner, TDM &dm)
    : TFrm_RelLocacoesLista(owner, dm, Colunas, true)
{
    SetTitulo(QStringLiteral("Relatório de Tipos de Garantia"));
    LblEmpresa->setTexto(DM.cds_configuracoes.field(QStringLiteral("CF_RAZAOIMOB")).asString());
    RLGroup1 = Rep1.adicionarGrupo(QStringLiteral("TIPO_GARANTIA"));
    rel::Banda *cabecalho = RLGroup1->adicionarCabecalho(20);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(12);
    fonte.setBold(true);
    auto *tipo = cabecalho->adicionar<rel::TextoCampo>(QRectF(0, 3, 400, 15), QStringLiteral("TIPO_GARANTIA"));
    tipo->setFonte(fonte);
}
