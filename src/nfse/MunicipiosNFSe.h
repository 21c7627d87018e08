#pragma once

#include <QList>
#include <QString>
#include <optional>

// The municipalities an agency may issue NFS-e for, read once from the data
// file compiled into the program (MunicipiosNFSe.tsv): the entry the settings
// store in NC_CIDADE ("Americana/3501608/SP"), the provider that serves it and
// the provider's particularities. Empty provider columns mean none is known yet.
struct MunicipioNFSe
{
    QString cidade;
    QString provedor;
    QString particularidades;  // the provider's flags (PeculiaridadesProvedor)
    QString enderecoHomologacao;
    QString enderecoProducao;
};

// Every entry in the file's order.
const QList<MunicipioNFSe> &MunicipiosNFSe();

// The seven characters that start ten before the end of the trimmed entry
// ("4219002" of "Urussanga/ 4219002/SC"); empty for an entry shorter than ten.
QString CodigoMunicipioNFSe(const QString &cidade);
// The state: the entry's last two characters.
QString UFMunicipioNFSe(const QString &cidade);

// The municipality the program serves with its own XML layout.
inline constexpr auto CodigoLayoutProprio = "0008233";
bool EhLayoutProprio(const QString &cidade);

// The entry of a municipality code with its provider columns: the agency's own
// file of the same form beside Velquora.ini ("MunicipiosNFSe.tsv", read at
// every call) fills or replaces the program's entry. Empty when none names a
// provider.
std::optional<MunicipioNFSe> ProvedorMunicipioNFSe(const QString &codigo);

// The provider of a municipality code, "Provedor Não Definido" when the file
// names none.
QString ProvedorDoMunicipio(const QString &codigo);
