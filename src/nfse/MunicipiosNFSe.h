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

// Where a municipality's provider, flags and addresses come from.
enum class OrigemMunicipioNFSe {
    Nenhuma,
    Arquivo,   // the agency's file "MunicipiosNFSe.tsv" beside Velquora.ini: an override
    Agencia,   // the agency's settings (NC_PROVEDOR, NC_PARTICULARIDADES, the addresses)
    Programa,  // the program's own data file
};

struct EntradaMunicipioNFSe
{
    MunicipioNFSe municipio;
    OrigemMunicipioNFSe origem = OrigemMunicipioNFSe::Nenhuma;
    const QString &endereco(bool producao) const { return producao ? municipio.enderecoProducao : municipio.enderecoHomologacao; }
};

// The one choice of a municipality's entry, for sending, the settings' label
// and the availability check alike: the agency's file when a line of it names
// the code, else the agency's own columns (`daAgencia`) when they name a
// provider or an address, else the program's row when it names a provider.
EntradaMunicipioNFSe EscolherMunicipioNFSe(const QString &codigo, const MunicipioNFSe &daAgencia);

// The label of the settings: the provider and where it comes from,
// "Provedor Não Definido" when nothing names one.
QString DescricaoProvedorNFSe(const EntradaMunicipioNFSe &entrada);

// What is wrong with a web service address, empty when nothing: an address
// is an https URL (http only to 127.0.0.1, ::1 or localhost) without user or
// password, since it is logged at every call.
QString ProblemaEnderecoNFSe(const QString &endereco);
