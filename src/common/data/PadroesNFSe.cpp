/*
 * Fills the tax fields of a service invoice from the settings of the agency that issues it.
 * AplicarPadroesAgenciaNFSe resolves the issuing agency, reads that agency's defaults for the
 * invoice's kind of service and copies the non-empty ones into the record. Both reads swallow
 * exceptions, so a settings problem leaves the record's values as they are instead of stopping the
 * user.
 */
#include "common/data/PadroesNFSe.h"

#include "common/data/Cadeia.h"
#include "platform/data/SqlQuery.h"

#include <exception>

namespace {

// The settings columns of each kind of service.
struct ColunasTipo
{
    const char *tipo;
    const char *aliquota;
    const char *cnae;
    const char *item;
    const char *codigo;
};
// Each row names the NFSECONFIGURACAO columns that hold one kind's values; a new kind of service
// needs a row here, or it gets empty defaults.
const ColunasTipo ColunasPorTipo[] = {
    {"L", "NC_ALIQUOTAISS", "NC_CNAE", "NC_ITEMLISTASERVICO", "NC_CODIGOTRIBUTACAOMUNICIPIO"},
    {"V", "NC_ALIQUOTAISS_VENDA", "NC_CNAE_VENDA", "NC_ITEMLISTASERVICO_VENDA", "NC_CODIGOTRIBUTACAOMUNICIPIO_VE"},
    {"O", "NC_ALIQUOTAISS_OUTROS", "NC_CNAE_OUTROS", "NC_ITEMLISTASERVICO_OUTROS", "NC_CODIGOTRIBUTACAOMUNICIPIO_OU"},
};

} // namespace

int AgenciaEmitenteNFSe(const QSqlDatabase &db, const QVariant &agenciaNota)
{
    try {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select first 1 CF_NFSEEMITENTEUNICO from CONFIGURACOES"));
        q.open();
        // Under a single issuer the settings are read from the row with NC_AGENCIA 0, whatever
        // agency the invoice names.
        if (!q.eof() && q.asString(QStringLiteral("CF_NFSEEMITENTEUNICO")).trimmed() == QLatin1String("U"))
            return 0;
    } catch (const std::exception &) {
        // No settings row readable: the invoice's own agency.
    }
    return agenciaNota.isNull() ? 0 : agenciaNota.toInt();
}

PadroesAgenciaNFSe LerPadroesAgenciaNFSe(const QSqlDatabase &db, int agencia, const QString &tipo)
{
    PadroesAgenciaNFSe padroes;
    for (const ColunasTipo &c : ColunasPorTipo) {
        if (tipo.trimmed() != QLatin1String(c.tipo))
            continue;
        try {
            SqlQuery q(db);
            // Column names cannot be bound as parameters, so they are put into the text from the
            // constant table; the agency is bound.
            q.setSql(QStringLiteral("select %1, %2, %3, %4 from NFSECONFIGURACAO where NC_AGENCIA = :PAGENCIA")
                         .arg(QLatin1String(c.aliquota), QLatin1String(c.cnae), QLatin1String(c.item), QLatin1String(c.codigo)));
            q.setParam(QStringLiteral("PAGENCIA"), agencia);
            q.open();
            if (q.eof())
                return padroes;
            padroes.aliquotaISS = Currency::fromVariant(q.value(0));
            padroes.cnae = q.value(1).isNull() ? QString() : q.value(1).toString().trimmed();
            padroes.itemListaServico = q.value(2).toString().trimmed();
            padroes.codigoTributacao = q.value(3).toString().trimmed();
        } catch (const std::exception &) {
            // Returns a fresh value, not `padroes`, so a failure midway does not hand out a
            // half-filled set.
            return {};
        }
    }
    return padroes;
}

void AplicarPadroesAgenciaNFSe(const QSqlDatabase &db, ds::DataSet &d, bool soCodigo)
{
    const PadroesAgenciaNFSe p =
        LerPadroesAgenciaNFSe(db, AgenciaEmitenteNFSe(db, CampoDe(d, "NF_AGENCIA").value()), TextoDoCampo(d, "NF_TIPOSERVICO"));
    if (!soCodigo) {
        // Zero stands for "not set": an agency with a rate of 0 leaves the invoice's own rate in
        // place.
        if (!p.aliquotaISS.isZero())
            CampoDe(d, "NF_ALIQUOTA").setAsCurrency(p.aliquotaISS);
        for (const auto &[coluna, valor] : {std::pair{"NF_CNAE", p.cnae}, {"NF_ITEMLISTASERVICO", p.itemListaServico}})
            if (!valor.isEmpty())
                CampoDe(d, coluna).setValue(valor);
    }
    // Compared as text, so a record with "401" is changed to the agency's "0401", while an equal
    // code is not written again.
    if (!p.codigoTributacao.isEmpty() && TextoDoCampo(d, "NF_CODTRIBUTACAOMANUALMENTE") != QLatin1String("S")
        && TextoDoCampo(d, "NF_CODIGOTRIBUTACAOMUNICIPIO") != p.codigoTributacao)
        CampoDe(d, "NF_CODIGOTRIBUTACAOMUNICIPIO").setValue(p.codigoTributacao);
}
