/*
 * Builds the datasets behind the NFS-e windows: an agency's settings, the e-mails sent for a note
 * and the tax-code table. The constructor declares the fields and rules of each one and then hands
 * it to the main data module through LigarCadeia. ModuloNFSe is the way in: it creates the module
 * on first use and finds the same one again by its object name. Nothing is opened here; that is
 * left to the users of the datasets.
 */
#include "nfse/UDM_NFSe.h"

#include "common/data/UDM.h"

#include <stdexcept>

using ds::DataSet;
using ds::FieldType;

void PadroesConfiguracaoNFSe(ds::DataSet &d)
{
    for (const auto &[nome, valor] : {std::pair{"NC_SALVARARQUIVOS", "N"}, {"NC_WEBSERVICEAMBIENTE", "H"}, {"NC_WEBSERVICEVERMENSAGEM", "N"},
                                      {"NC_EMAILCONEXAOSEGURA", "N"}, {"NC_NATUREZAOPERACAO", "TributacaoNoMunicipio"},
                                      {"NC_REGIMEESPECIALTRIBUTACAO", "MicroempresaMunicipal"}, {"NC_OPTANTESIMPLESNACIONAL", "S"},
                                      {"NC_INCENTIVADORCULTURAL", "N"}})
        CampoDe(d, nome).setValue(QString::fromLatin1(valor));
    // The batch run divides the waiting notes by the batch size: a new row gets one.
    for (const auto &[nome, valor] : {std::pair{"NC_PROXIMOLOTE", 1}, {"NC_PROXIMORPS", 1}, {"NC_QUANTRPS_LOTE", 50}})
        CampoDe(d, nome).setValue(valor);
    // Only this first rate gets a value, 2 %; the rates of the VENDA and OUTROS columns are left
    // as the new row has them.
    CampoDe(d, "NC_ALIQUOTAISS").setAsCurrency(Currency::fromInt(2));
}

TDM_NFSe::TDM_NFSe(TDM &dm)
    : QObject(&dm)
    , cds_NFSeConfiguracao(this, QStringLiteral("cds_NFSeConfiguracao"), QStringLiteral("NFSECONFIGURACAO"),
                           QStringLiteral("select * from NFSECONFIGURACAO where NC_AGENCIA = :PAGENCIA"))
    , cds_NFSEEMAIL(this, QStringLiteral("cds_NFSEEMAIL"), QStringLiteral("NFSEEMAIL"),
                    QStringLiteral("select * from NFSEEMAIL where NE_NFSECODIGO = :PNE_NFSECODIGO order by NE_DATAHORA"))
    , cds_IBPT(this, QStringLiteral("cds_IBPT"), QStringLiteral("IBPT"), QStringLiteral("select * from IBPT order by IB_CODIGO, IB_CNAE"))
{
    // ModuloNFSe searches for this exact name; with another one each call would build a further
    // module.
    setObjectName(QStringLiteral("DM_NFSe"));
    LigarCadeias(*this, dm.SQLConnect());

    Cadeia &nc = cds_NFSeConfiguracao;
    nc.declarar({
        {"NC_AGENCIA", FieldType::Integer, 0, "Agência", DefCampo::Chave},
        {"NC_CNPJ", FieldType::String, 14, "CNPJ", 0, nullptr, MascaraCnpj},
        {"NC_CEP", FieldType::String, 8, "CEP", 0, nullptr, "99999-999;0;_"},
        {"NC_PROXIMOLOTE", FieldType::Integer, 0, "Próximo Lote"},
        {"NC_PROXIMORPS", FieldType::Integer, 0, "Próximo RPS"},
        {"NC_QUANTRPS_LOTE", FieldType::Integer, 0, "Quantidade de RPS por lote"},
    });
    QStringList taxas;
    for (const char *nome : {"NC_ALIQUOTAISS", "NC_ALIQUOTAISS_VENDA", "NC_ALIQUOTAISS_OUTROS", "NC_IBPT_ALIQUOTA_FEDERAL_LOC",
                             "NC_IBPT_ALIQUOTA_FEDERAL_VEN", "NC_IBPT_ALIQUOTA_FEDERAL_OUT", "NC_IBPT_ALIQUOTA_MUNICIPAL_LOC",
                             "NC_IBPT_ALIQUOTA_MUNICIPAL_VEN", "NC_IBPT_ALIQUOTA_MUNICIPAL_OUT"}) {
        nc.declarar({{nome, FieldType::Currency, 0, nullptr, 0, FormatoValor}});
        taxas << QString::fromLatin1(nome);
    }
    // The rate columns declared in the loop go on together to CamposDinheiro, so a rate added to
    // the loop is covered in both places.
    TDM::CamposDinheiro(nc, taxas);
    ParametroVazio(nc, "PAGENCIA");
    nc.regras.padroes = [](DataSet &d) { PadroesConfiguracaoNFSe(d); };
    nc.regras.antesDeGravar = [](DataSet &d) {
        // Stops the post of a size such as 0, by which the batch run could not divide; in the
        // settings window the message is shown by the button handler that catches it.
        if (CampoDe(d, "NC_QUANTRPS_LOTE").asInteger() <= 0)
            throw std::runtime_error("Informe a quantidade de RPS por lote (maior que zero).");
    };
    dm.LigarCadeia(nc);

    Cadeia &ib = cds_IBPT;
    ib.declarar({
        {"IB_ID", FieldType::Integer, 0, "Id", DefCampo::Chave},
        {"IB_CNAE", FieldType::String, 10, "Código CNAE"},
        {"IB_CODIGO", FieldType::String, 10, "Serviço"},
        {"IB_DESCRICAO", FieldType::String, 100, "Descrição"},
        {"IB_ALIQUOTA_FEDERAL", FieldType::Currency, 0, "IBPT - Imposto na Nota (Federal)", 0, "###,###,###,##0.00%"},
        {"IB_ALIQUOTA_MUNICIPAL", FieldType::Currency, 0, "IBPT - Imposto na Nota (Municipal)", 0, "###,###,###,##0.00%"},
    });
    ib.field(QStringLiteral("IB_ID")).setVisible(false);
    // Codes and rates are only looked up here: the settings window copies the chosen row into its
    // own columns.
    ib.setReadOnly(true);
    dm.LigarCadeia(ib);

    // Note, time and address form the key together, so a note sent twice to one address at
    // different times gives two rows.
    cds_NFSEEMAIL.declarar({
        {"NE_NFSECODIGO", FieldType::Integer, 0, "NFS-e", DefCampo::Chave},
        {"NE_DATAHORA", FieldType::String, 30, "Data e Hora", DefCampo::Chave},
        {"NE_EMAIL", FieldType::String, 100, "e-mail", DefCampo::Chave},
    });
    cds_NFSEEMAIL.field(QStringLiteral("NE_NFSECODIGO")).setVisible(false);
    ParametroVazio(cds_NFSEEMAIL, "PNE_NFSECODIGO");
    cds_NFSEEMAIL.setReadOnly(true);
    dm.LigarCadeia(cds_NFSEEMAIL);
}

TDM_NFSe &ModuloNFSe(TDM &dm)
{
    if (auto *modulo = dm.findChild<TDM_NFSe *>(QStringLiteral("DM_NFSe"), Qt::FindDirectChildrenOnly))
        return *modulo;
    // The parent passed on by the constructor, dm, deletes the module, so callers just use the
    // reference.
    return *new TDM_NFSe(dm);
}
