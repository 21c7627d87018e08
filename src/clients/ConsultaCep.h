#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QUrl>
#include <functional>

namespace ds {
class MemDataSet;
}

// The postal-code look-up without widgets: the settings of [BASECEP] in
// Velquora.ini, the local postal-code base (a Firebird database of its own,
// only ever read) and the two web services, by CEP and by address.

// One address a web search returned.
struct EnderecoCep
{
    QString cep;          // "99999-999"
    QString logradouro;
    QString complemento;
    QString cidade;
    QString uf;
    QString bairro;
    QString tipo;         // the street type ("Rua"), when the service gives it
};

struct ConfiguracaoCep
{
    QString caminho;     // the base's file (on the server, when one is named)
    QString servidor;    // empty: the embedded engine
    QString usuario;
    QString senha;
    QString enderecoPorCep;       // base address of the search by CEP; empty: left out
    QString enderecoPorEndereco;  // base address of the search by address; empty: left out

    // Reads [BASECEP]: Caminho (default CEP.FDB beside the executable),
    // Servidor, Usuario, Senha, RepublicaVirtual, ViaCEP.
    static ConfiguracaoCep Ler();
};

// The eight digits with "-" after the fifth, as the base and the services write a CEP.
QString CepComHifen(const QString &digitos);

// Reads the local base through a connection of its own, opened on the first
// query and closed with this object. Every value is bound; the one table
// name that comes from outside (a state's) must be two capital letters and
// a row of UF.
class BaseCepLocal
{
public:
    explicit BaseCepLocal(ConfiguracaoCep configuracao);
    ~BaseCepLocal();
    BaseCepLocal(const BaseCepLocal &) = delete;
    BaseCepLocal &operator=(const BaseCepLocal &) = delete;

    struct Resultado
    {
        enum class Tipo { Nenhum, Unico, Completo };
        Tipo tipo = Tipo::Nenhum;
        QString cidade, uf, bairro, logradouro;
    };
    // A CEP of eight digits: a city's single CEP first, then the street in
    // the table of the state whose range holds it.
    Resultado BuscarCep(const QString &digitos);

    // Whether the text can name a state's table at all (no SQL involved).
    static bool NomeEstadoValido(const QString &uf);
    // Whether the state is a row of UF.
    bool EstadoExiste(const QString &uf);
    // The single-CEP cities of the state whose name (with or without
    // accents) contains `cidade`, into `destino` (NOME, CEP, UF); false when none.
    bool CepsUnicos(const QString &uf, const QString &cidade, ds::MemDataSet &destino);
    // The streets of the state's table whose city contains `cidade` and
    // whose name contains `logradouro` (CIDADE, LOGRADOURO, BAIRRO, CEP,
    // TP_LOGRADOURO, ENDERECOCALC); false when none.
    bool Enderecos(const QString &uf, const QString &cidade, const QString &logradouro, ds::MemDataSet &destino);

    // The fields of the two lists, for a dataset about to be created.
    static void DefinirCamposCepUnico(ds::MemDataSet &d);
    static void DefinirCamposEnderecos(ds::MemDataSet &d);

private:
    QSqlDatabase banco();

    ConfiguracaoCep m_configuracao;
    QString m_nomeConexao;
};

// The two web services through the HTTP layer. A failure (no answer, an
// HTTP error, an answer that is not the service's JSON) throws
// std::runtime_error with what went wrong.
class ConsultaCepWeb
{
public:
    explicit ConsultaCepWeb(const ConfiguracaoCep &configuracao);

    // Whether the address is usable (https, or http to this machine).
    bool porCepConfigurado() const { return !m_porCep.isEmpty(); }
    bool porEnderecoConfigurado() const { return !m_porEndereco.isEmpty(); }
    QUrl enderecoPorCep() const { return m_porCep; }

    // República Virtual's JSON: one address for "resultado" 1 (full) or 2
    // (the city's single CEP), none for 0.
    QList<EnderecoCep> BuscarPorCep(const QString &digitos) const;
    // ViaCEP's JSON list of the streets matching the state, city and street.
    QList<EnderecoCep> BuscarPorEndereco(const QString &uf, const QString &cidade, const QString &logradouro) const;

    int TempoLimiteMs = 10000;

private:
    QUrl m_porCep;
    QUrl m_porEndereco;
};

// Whether the workstation reaches the service at `endereco`: the system's
// network state when a backend for it loads, else a short TCP connection
// to the service's host.
using ProvaConexao = std::function<bool(const QUrl &endereco)>;
bool ProvaConexaoPadrao(const QUrl &endereco);
