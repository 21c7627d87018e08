#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>
#include <variant>

class TBoletoRemessa;
class TBoletoTitulo;

// A bank's record layouts as tables of fields: the engine writes and reads
// every record by walking its table, so a bank unit holds data and the few
// rules that differ, never hand-built strings.

enum class TipoCampo {
    Texto,      // upper case, left-aligned, blank-filled, cut at the right
    Numero,     // an identifier kept as text: right-aligned, zero-filled; refused when wider once its leading zeros go
    Inteiro,    // a count, number or days: refused when negative or wider
    Valor,      // money in cents (or `decimais` places): refused when negative or wider
    Data,       // `formatoData`; no date is zeros
    Hora,       // `formatoHora`; no time is zeros
    Constante,  // `constante` as it stands
    Brancos,
    Zeros,
};

enum class FormatoData { DDMMAA, DDMMAAAA, AAAAMMDD, AAMMDD };
enum class FormatoHora { HHMMSS, HHMM };

// A field's value. A text of the file or of a title that outlives the record
// (a member, a table's code) is handed by its address: the record reads it
// in place, with no copy of the text nor of its reference count. A text read
// from a line reaches the destinations as a view of the line.
using ValorCampo = std::variant<std::monostate, QString, qint64, Currency, QDate, QTime, const QString *, QStringView>;

// What a record is written from: the file, the title of a detail (none for a
// header or trailer), the record's sequence in the file and the file's totals.
struct ContextoRegistro
{
    const TBoletoRemessa *remessa = nullptr;
    const TBoletoTitulo *titulo = nullptr;
    int sequencial = 0;
    int quantidadeTitulos = 0;
    Currency valorTotal;
};

// Where a record read goes: the file and the title being filled.
struct ContextoLeitura
{
    QString arquivo;
    int linha = 0;
    TBoletoRemessa *remessa = nullptr;
    TBoletoTitulo *titulo = nullptr;
};

using OrigemCampo = std::function<ValorCampo(const ContextoRegistro &)>;
using DestinoCampo = std::function<void(ContextoLeitura &, const ValorCampo &)>;

struct CampoRegistro
{
    QString nome;
    int posicao = 1;  // from 1, as the banks' manuals count
    int tamanho = 1;
    TipoCampo tipo = TipoCampo::Brancos;
    OrigemCampo origem;
    DestinoCampo destino;
    QString constante;
    FormatoData formatoData = FormatoData::DDMMAA;
    FormatoHora formatoHora = FormatoHora::HHMMSS;
    int decimais = 2;
    // Texto and Numero: the side the text keeps and the filler, when a
    // bank's layout differs from the type's own.
    std::optional<bool> alinharEsquerda;
    QChar preenchimento;
    // Numero: a longer text keeps its last characters, where the bank's
    // layout asks for them; otherwise it is refused.
    bool ultimosCaracteres = false;

    int fim() const { return posicao + tamanho - 1; }
    CampoRegistro lendo(DestinoCampo d) const;
    // The field as a Numero that keeps the last characters of a longer text.
    CampoRegistro comUltimosCaracteres() const
    {
        CampoRegistro c = *this;
        c.ultimosCaracteres = true;
        return c;
    }

    static CampoRegistro Texto(const QString &nome, int posicao, int tamanho, OrigemCampo origem = {});
    static CampoRegistro Numero(const QString &nome, int posicao, int tamanho, OrigemCampo origem = {});
    static CampoRegistro Inteiro(const QString &nome, int posicao, int tamanho, OrigemCampo origem = {});
    static CampoRegistro Valor(const QString &nome, int posicao, int tamanho, OrigemCampo origem = {}, int decimais = 2);
    static CampoRegistro Data(const QString &nome, int posicao, int tamanho, FormatoData formato, OrigemCampo origem = {});
    static CampoRegistro Hora(const QString &nome, int posicao, int tamanho, FormatoHora formato, OrigemCampo origem = {});
    static CampoRegistro Constante(const QString &nome, int posicao, const QString &texto);
    static CampoRegistro Brancos(int posicao, int tamanho);
    static CampoRegistro Zeros(int posicao, int tamanho);
};

struct LayoutRegistro
{
    QString banco;  // three digits
    QString nome;   // "CNAB400 detalhe"
    int tamanho = 400;
    QList<CampoRegistro> campos;
    // Two-digit years above it are 19yy, the others 20yy.
    int anoPivo = 69;
};

// A bank's record built on another's: the fields of Trocas take the place of
// every field of Base they overlap, the others stay as Base has them.
LayoutRegistro LayoutComCampos(const LayoutRegistro &Base, const QString &Banco, const QList<CampoRegistro> &Trocas);

// Empty when the fields tile the record from 1 to its length, in order, each
// of a width its type can hold; otherwise what is wrong.
QString ConferirLayout(const LayoutRegistro &Layout);

// One record of exactly Layout.tamanho characters of the code page. A value
// that does not fit its field raises EBoleto naming bank, layout, title (its
// our-number) and field; nothing is cut to its last digits.
QString EscreverRegistro(const LayoutRegistro &Layout, const ContextoRegistro &Contexto);

// The records of one layout written one after another, each as
// EscreverRegistro writes it: the constants, blanks and zeros are put
// together once, and each record writes only the fields that take a value.
// The layout must outlive it.
class EscritaRegistro
{
public:
    explicit EscritaRegistro(const LayoutRegistro &Layout);
    QString operator()(const ContextoRegistro &Contexto) const;

private:
    struct Campo
    {
        const CampoRegistro *campo;
        qsizetype posicao;
    };
    const LayoutRegistro &m_layout;
    QString m_fixo;
    QList<Campo> m_campos;
    bool m_naPagina = true;
};

// One field's value from a record line.
ValorCampo LerCampo(const LayoutRegistro &Layout, const CampoRegistro &Campo, const QString &Linha,
                    const ContextoLeitura &Contexto);
// Every field with a destination handed its value; a field that cannot be
// read raises EBoleto naming file, line and field.
void LerRegistro(const LayoutRegistro &Layout, const QString &Linha, ContextoLeitura &Contexto);

// A date a bank or the payment provider reports about a title lies in these
// years; one outside them (0001, 9999) is a damaged record, never a date for
// the books. A null date is no date and passes.
inline constexpr int PrimeiroAnoRetorno = 1990;
inline constexpr int UltimoAnoRetorno = 2099;
bool DataDeRetornoPlausivel(const QDate &Data);
// "a data 01/01/0001 está fora dos anos 1990 a 2099".
QString DataForaDosAnos(const QDate &Data);

// "Arquivo …, linha …, campo "…": …": how a return file that cannot be read
// is reported.
QString MensagemErroLinha(const QString &Arquivo, int Linha, const QString &Campo, const QString &Motivo);

// Typed reads of a value, for the destinations.
QString TextoDe(const ValorCampo &valor);
// The text without a copy: valid while the value and the line it was read
// from are.
QStringView VistaDe(const ValorCampo &valor);
qint64 InteiroDe(const ValorCampo &valor);
Currency ValorDe(const ValorCampo &valor);
QDate DataDe(const ValorCampo &valor);
QTime HoraDe(const ValorCampo &valor);
