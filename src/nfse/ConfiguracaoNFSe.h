#pragma once

#include "nfse/MunicipiosNFSe.h"
#include "platform/core/Currency.h"

#include <QVariant>
#include <QVariantMap>
#include <optional>

class QSqlDatabase;

// One agency's NFS-e settings (its NFSECONFIGURACAO row) as a value, read
// afresh by every action. It carries the provider, proxy and mail passwords
// and the certificate's: nothing here prints, logs or shows them.
class ConfiguracaoNFSe
{
public:
    ConfiguracaoNFSe() = default;
    ConfiguracaoNFSe(int agencia, QVariantMap colunas);

    int agencia() const { return m_agencia; }
    QVariant valor(const QString &coluna) const { return m_colunas.value(coluna); }
    // The column's text, trimmed.
    QString texto(const QString &coluna) const;
    bool marcado(const QString &coluna) const { return texto(coluna) == QLatin1String("S"); }

    QString cidade() const { return texto(QStringLiteral("NC_CIDADE")); }
    QString codigoMunicipio() const;
    bool layoutProprio() const;
    // "P" production; anything else homologation.
    bool producao() const { return texto(QStringLiteral("NC_WEBSERVICEAMBIENTE")) == QLatin1String("P"); }
    // The municipality's entry as the agency set it on the WebService tab.
    MunicipioNFSe municipioDaAgencia() const;
    // The entry the program uses (EscolherMunicipioNFSe) for the agency's city.
    EntradaMunicipioNFSe municipio() const;
    // RPS in one batch; a row that gives none (or 0) sends batches of 50.
    int quantidadeRpsLote() const;

private:
    int m_agencia = 0;
    QVariantMap m_colunas;
};

// The batch size of a settings row that sets none.
inline constexpr int QuantidadeRpsLotePadrao = 50;

// The settings of `agencia` (empty = 0). Without a row it tells the user why
// the action stops, under "Atenção (Configuração NFS-e)": while sending the
// note `notaEnviando` that its agency has no settings, otherwise that the
// settings are to be filled in. Call it with no transaction open.
std::optional<ConfiguracaoNFSe> CarregarConfiguracaoNFSe(const QSqlDatabase &db, const QVariant &agencia,
                                                         std::optional<int> notaEnviando = std::nullopt);

// The row of `agencia` without a word to the user; empty when there is none.
std::optional<ConfiguracaoNFSe> LerConfiguracaoNFSe(const QSqlDatabase &db, int agencia);
