#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// What the postal-code look-up gives back when the user confirms it.
struct EnderecoCEP
{
    QString cep;         // digits
    QString logradouro;
    QString bairro;
    QString cidade;
    QString estado;      // the state's two letters
};

// The postal-code look-up as the address screens call it. Its library sets
// it at start-up; until then the screens keep their CEP buttons disabled.
namespace ConsultaCEP {
// Shows the look-up searching `cepDigitado`; nothing when it is closed
// without OK.
using Consulta = std::function<std::optional<EnderecoCEP>(QWidget *dono, const QString &cepDigitado)>;
void Registrar(Consulta consulta);  // an empty function takes it away again
bool Registrada();
std::optional<EnderecoCEP> Consultar(QWidget *dono, const QString &cepDigitado);
} // namespace ConsultaCEP

// The city and district of a looked-up address as the database holds them,
// and what the fill included ("E" state, "C" city, "B" district, in that
// order).
struct LocalCEP
{
    std::optional<qint64> cidade;
    QString nomeCidade;
    std::optional<qint64> bairro;
    QString nomeBairro;
    QString inclusoes;
};

// Names as the fills compare them: without accents, case or surrounding
// blanks, so "São João" and "SAO JOAO " are one place.
QString ChaveNomeLugar(const QString &nome);

// Postal-code fill with city: the city is looked for by name within its
// state and, when missing, included on the user's yes (its name without
// accents, in upper case); the state is included when missing, without a
// question, unless the user declined the city. Every inclusion is made in one transaction and reported in the
// message of its letters. An empty city or state includes nothing and says so.
LocalCEP LocalizarCidadeCEP(const EnderecoCEP &endereco, const QSqlDatabase &db);

// Postal-code fill with district: the district is looked for by name within
// the city of its state; when missing, on the user's yes the state, the city
// (its name without accents) and the district are included in one
// transaction. Declined, nothing is included and no district is given.
// `avisar`: the sets of inclusions ("B", "ECB" …) told to the user; empty,
// every set.
LocalCEP LocalizarBairroCEP(const EnderecoCEP &endereco, const QSqlDatabase &db, const QStringList &avisar = {});
