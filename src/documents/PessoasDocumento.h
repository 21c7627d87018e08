#pragma once

#include "documents/PreenchimentoDocumento.h"

#include <QString>
#include <QStringList>
#include <QVector>

class SqlQuery;
namespace ds {
class DataSet;
}

// The parties of a document: their single placeholders ("@nomelocatario@"),
// their qualification sentences ("#dadoslocatario#") and signature blocks,
// the same for every generator and for the inspection document.

// How a role writes a CPF or CNPJ, or a CEP, in its single placeholder.
enum class FormaDocumento
{
    Mostrado,  // as the source shows it (a record list's mask)
    Digitos,   // the stored digits
    Formatado, // FormataCPF / FormataCNPJ of the stored digits; a CEP as 99999-999
};

// A role of a document. Its words build its placeholders: "@" + field +
// sufixo (+ number) + "@", "@conj" + conjuge + field + "@", "#dados" + sufixo
// + "#", "#conj" + conjuge + "#", "#resp" + representante + "#",
// "#assinatura" + sufixo + "#".
struct PapelPessoa
{
    QString sufixo;
    QString conjuge;
    QString representante;
    // The spouse marker of a company's responsible person.
    QString conjugeResponsavel;
    // The signature label: "Proprietário(a): ", "Proprietário(a) 2: ";
    // numbered "Fiador(a) 3: " for person and spouse alike.
    QString rotuloAssinatura;
    // Persons numbered 1, 2, ... (placeholders carry the number), written
    // into one block joined by " e ".
    bool numerado = false;
    // The single values, in the order they are placed (the spouse set
    // follows, then `camposFinais`).
    QStringList campos;
    QStringList camposFinais;
    FormaDocumento cpf = FormaDocumento::Mostrado;
    FormaDocumento cep = FormaDocumento::Mostrado;
    // "@titular…@" in the name case (else as stored).
    bool titularComCaixa = false;
    // The label of the guarantee piece in a person's qualification, before
    // the spouse text; empty: no such piece.
    QString rotuloGarantia = {};
    // The spouse's signature label of a role of one person; empty:
    // rotuloAssinatura + " 2".
    QString rotuloAssinaturaConjuge = {};
    // The label before the spouse's name in a person's qualification.
    QString rotuloConjuge = QStringLiteral("e");
    // The marital status as its stored letter ("C"), not in words.
    bool estadoCivilGuardado = false;

    static const PapelPessoa &Proprietario();
    static const PapelPessoa &Participante();
    static const PapelPessoa &Locatario();
    static const PapelPessoa &Fiador();
    // The guarantor of the debt documents: CPF/CNPJ and CEP as stored, the
    // guarantee named in the qualification.
    static const PapelPessoa &FiadorDebito();
    // The client of a client document; the spouse signs as the owner's
    // second signature ("Proprietário(a) 2: ").
    static const PapelPessoa &Cliente();
    // The buyer of a sale: stored digits, numbered for the secondary buyers
    // (the buyer himself is number 1).
    static const PapelPessoa &Comprador();
    // The inspection document's owner, tenant and guarantors: fewer single
    // values, the owner's and tenant's marital status as its letter, their
    // spouse introduced as "e seu conjuge" and signing as "Conjuge …".
    static const PapelPessoa &ProprietarioVistoria();
    static const PapelPessoa &LocatarioVistoria();
    static const PapelPessoa &FiadorVistoria();
};

// One person of a document as its source shows it. A record list's masked
// columns (CPF, CNPJ, CEP, phones) are kept as shown, a blank one as the
// empty text; a query's are the stored digits.
struct PessoaDocumento
{
    bool existe = false; // false: the record has no such party
    int codigo = 0;
    bool fisica = false; // CL_TIPOPESSOA "F"
    QString nome, nacionalidade, estadoCivil, sexo, profissao;
    QString cpf, cnpj, cpfMostrado, cnpjMostrado;
    QString rg, orgaoEmissor, rgEmissao, nascimento;
    QString endereco, bairro, cidade, estado, cep, cepMostrado;
    QString telefone, celular, email;
    QString banco, agencia, conta, titular, chequeNome;
    QString conjuge, nacionalidadeConjuge, profissaoConjuge, cpfConjuge, cpfConjugeMostrado, rgConjuge;
    QString responsavel;
    QString enderecoComercial, bairroComercial, cidadeComercial, estadoComercial;
    QString porcentagem;       // a participant's share, «50», «33,33»
    QString descricaoGarantia; // a guarantor's guarantee
};

// A person of a record list's current row: the CL_ columns with the suffix
// ("" the tenant's, "_1" the owner's), the residential and commercial cities
// by theirs (CI_NOME + sufixoCidade, CI_ESTADO + sufixoCidade). A row without
// the person's code is a missing party.
PessoaDocumento PessoaDaLinha(const ds::DataSet &lista, const QString &sufixo, const QString &sufixoCidade,
                              const QString &sufixoCidadeComercial);
// A person of a query's current row: CL_ columns, the residential city as
// CI_NOME/CI_ESTADO, the commercial one as CI_NOMECOM/CI_ESTADOCOM when the
// query has them.
PessoaDocumento PessoaDaConsulta(const SqlQuery &consulta);

// A property's further owners, by client code; their companies are placed in
// their residential city.
QVector<PessoaDocumento> LerParticipantes(const QSqlDatabase &db, int imovel);
// A contract's guarantors, by client code, with their guarantee.
QVector<PessoaDocumento> LerFiadores(const QSqlDatabase &db, int locacao);

struct RepresentanteDocumento
{
    QString nome, nacionalidade, estadoCivil, profissao, cpf, rg, endereco, cidade, estado;
};
// A company's representatives (CLIRESP), by their code.
QVector<RepresentanteDocumento> LerRepresentantes(const QSqlDatabase &db, int cliente);

// The person's single and spouse values; `numero` 0 for a role of one person.
void PreencherValoresPessoa(const ContextoDocumento &ctx, const PapelPessoa &papel, const PessoaDocumento &pessoa,
                            int numero = 0);
// The qualification of person `numero` (0 for a role of one person): a
// person with the spouse text, a company with its representatives or its
// responsible person. In a numbered role every person but the last ends with
// the link to the next one, whatever the person's texts hold.
void PreencherQualificacao(const ContextoDocumento &ctx, const PapelPessoa &papel, const PessoaDocumento &pessoa,
                           int numero = 0, bool ultimo = true);
// Every person of a numbered role: single values, qualification and
// signature block in order, then the placeholders of the free numbers up to
// 10 cleared and, as LimparQualificacao does, the role's spouse and
// representative placeholders left over.
void PreencherPapelNumerado(const ContextoDocumento &ctx, const PapelPessoa &papel,
                            const QVector<PessoaDocumento> &pessoas);
// A property's co-owners placed as a numbered role, each with the owner's
// bank (`bancoDono`); markers of theirs nobody filled are cleared.
void PreencherParticipantes(const ContextoDocumento &ctx, int imovel, const QString &bancoDono);
// What is left of a role's qualification markers ("#conjprop#", "#resppro#")
// once its texts are placed: a company with representatives places no spouse
// text, a person no representative.
void LimparQualificacao(const ContextoDocumento &ctx, const PapelPessoa &papel);
// The signature block of a role of one person ("#assinaturaproprietario#").
QString TextoAssinatura(const ContextoDocumento &ctx, const PapelPessoa &papel, const PessoaDocumento &pessoa);
// The signature block of person `numero` of a numbered role, signing as
// `contador` (spouses count too).
QString TextoAssinatura(const ContextoDocumento &ctx, const PapelPessoa &papel, const PessoaDocumento &pessoa,
                        int numero, int contador, bool ultimo);
