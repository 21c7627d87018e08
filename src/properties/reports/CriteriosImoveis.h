#pragma once

#include "common/data/MontagemFiltro.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>

// The criteria of the special property filter and the condition and words
// they make over the registry's property list (IMOVEIS IM with the owner CL,
// district BA, city CI, condominium CD, its administrator AD joined): a code
// range, the four letter choices, the offer, the related records, two date
// ranges, the yes/no pairs, the purpose and the site situation, joined in that
// fixed order. Typed codes and dates are checked before they enter the
// condition; the names beside the codes never do.
class CriteriosImoveis
{
public:
    // The related rows, in screen order.
    enum Relacionado { Proprietario, Agencia, Administradora, Grupo, Condominio, Bairro, Cidade, Agenciador, Empreendimento, Subtipo, QtdeRelacionados };
    enum Escolha { Tipo, Situacao, EstadoExtra, SituacaoSite, QtdeEscolhas };
    enum Par { Novo, Exclusividade, PlacaVende, PlacaAluga, AceitaFinanciamento, AceitaPermuta, PublicacaoSite, PublicacaoImpressa, QtdePares };
    enum Data { Cadastro, Atualizacao, QtdeDatas };

    // A related record: its caption, look-up, name query and criterion.
    struct DefRelacionado
    {
        QString rotulo;
        QString tituloConsulta;
        QString lista;      // the look-up list of the search module
        QString tabela;
        QString campoCodigo;
        QString campoNome;
        QString papel;      // a further condition of the name query
        QString condicao;   // %1 is the code
        QString descricao;  // followed by the code as typed
    };
    struct DefEscolha
    {
        QString titulo;
        QStringList itens;   // the last one is "Todos"
        QStringList letras;  // one per item but "Todos"
        QString condicao;    // followed by the letter and "'"
        QString descricao;   // followed by the letter; empty: no words
    };
    struct DefPar
    {
        QString rotulo;
        MontagemFiltro::Caixa sim;
        MontagemFiltro::Caixa nao;
    };

    static const DefRelacionado &relacionado(Relacionado r);
    static const DefEscolha &escolha(Escolha e);
    static const DefPar &par(Par p);
    static const MontagemFiltro::Faixa &data(Data d);
    static const QList<MontagemFiltro::Caixa> &finalidades();

    struct Faixa
    {
        QString de;
        QString ate;
    };

    Faixa codigos;  // "Do Código" and "ao"
    std::array<QString, QtdeEscolhas> letras;  // empty for "Todos"
    bool ofertaVenda = true;
    bool ofertaLocacao = true;
    std::array<QString, QtdeRelacionados> relacionados;
    std::array<Faixa, QtdeDatas> datas;  // as the masked edits hold them
    std::array<std::array<bool, 2>, QtdePares> pares;  // "Sim", "Não"
    QList<bool> finalidade = {true, true, true};

    CriteriosImoveis();

    ResultadoFiltro Montar() const;

    // The name of a related record by its typed code (bound); the subtype's
    // only among those of `tipo`. Empty when the code is not a number or
    // nothing has it.
    static QString NomeDoCodigo(const QSqlDatabase &db, Relacionado r, const QString &codigo, const QString &tipo = {});
};
