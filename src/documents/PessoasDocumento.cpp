/*
 * Writes people into a document. Clients are read from a list row or a query into PessoaDocumento,
 * and a PapelPessoa says which markers, labels and formats their role uses. Single values replace
 * "@…@" markers, while the qualification is a chain: the text put over "#dados…#" ends in a spouse
 * or representative marker, whose own text may end in the next person's "#dados…#". Each
 * replacement therefore needs the one before it, and people must be filled in order.
 * PreencherPapelNumerado runs that whole sequence for a role with several people.
 */
#include "documents/PessoasDocumento.h"

#include "common/library/FuncoesDocumento.h"
#include "common/library/FuncoesTexto.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlQuery.h"

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// A marital status in words; a blank code gives no word at all.
QString EstadoCivil(const QString &codigo, const QString &sexo)
{
    // The blank is caught before DescricaoEstadoCivil is asked, so an empty slot or an unfilled
    // status adds nothing to the sentence.
    return codigo.trimmed().isEmpty() ? QString() : DescricaoEstadoCivil(codigo, sexo);
}

QString EstadoCivil(const PapelPessoa &papel, const PessoaDocumento &p)
{
    // Roles with estadoCivilGuardado print the stored code as it is; the others turn it into words
    // that depend on the sex.
    return papel.estadoCivilGuardado ? p.estadoCivil : EstadoCivil(p.estadoCivil, p.sexo);
}

QString Numerado(const QString &base, int numero)
{
    // Number 1, like 0, adds no digit, so the first marker of a chain is the plain one:
    // "#dadosfiador#" is followed by "#dadosfiador2#".
    return numero > 1 ? base + QString::number(numero) : base;
}

QString MarcadorDados(const PapelPessoa &papel, int numero)
{
    return Numerado(QStringLiteral("#dados") + papel.sufixo, numero) + u'#';
}

QString MarcadorAssinatura(const PapelPessoa &papel, int numero)
{
    return Numerado(QStringLiteral("#assinatura") + papel.sufixo, numero) + u'#';
}

QString Ligacao(const PapelPessoa &papel, int numero, bool ultimo)
{
    // The link to the next person, appended to the end of the current one's text. For guarantor 1
    // of 3 it is " e #dadosfiador2#". The last person, and the one person of an unnumbered role,
    // gets nothing, which ends the chain. The marker must equal the one MarcadorDados builds for
    // the next number, or the next person has nothing to replace.
    if (!papel.numerado || ultimo)
        return {};
    return QStringLiteral(" e #dados") + papel.sufixo + QString::number(numero + 1) + u'#';
}

QString Data(const QVariant &valor)
{
    // A null value gives an invalid date, which formats to the empty string, so no test is needed
    // here.
    return valor.toDate().toString(FormatoData);
}

QString FormaCep(FormaDocumento forma, const PessoaDocumento &p)
{
    switch (forma) {
    case FormaDocumento::Mostrado:
        return p.cepMostrado;
    case FormaDocumento::Digitos:
        return p.cep;
    case FormaDocumento::Formatado:
        break;
    }
    // Only Formatado gets this far: five digits, a hyphen and three more, so "13010000" gives
    // "13010-000". A blank CEP is returned empty, since it would otherwise leave a lone hyphen.
    return p.cep.trimmed().isEmpty() ? QString() : p.cep.left(5) + u'-' + p.cep.mid(5, 3);
}

QString FormaCpfCnpj(FormaDocumento forma, const PessoaDocumento &p)
{
    // A company's CNPJ takes the place of the CPF, so one "@cpf…@" marker serves both kinds of
    // person.
    switch (forma) {
    case FormaDocumento::Mostrado:
        return p.fisica ? p.cpfMostrado : p.cnpjMostrado;
    case FormaDocumento::Digitos:
        return p.fisica ? p.cpf : p.cnpj;
    case FormaDocumento::Formatado:
        break;
    }
    return p.fisica ? FormataCPF(p.cpf) : FormataCNPJ(p.cnpj);
}

QString ValorCampo(const ContextoDocumento &ctx, const PapelPessoa &papel, const PessoaDocumento &p, const QString &campo)
{
    // Fields copied without change are found in a table of member pointers; those that depend on
    // the role or the context have their own branches below. The names are compared with case and
    // are also part of the template markers, so their spelling, "orgraoemissorrg" included, cannot
    // change without changing the templates.
    struct Simples { const char *campo; QString PessoaDocumento::*membro; };
    static const Simples simples[] = {
        {"porcentagem", &PessoaDocumento::porcentagem}, {"nacionalidade", &PessoaDocumento::nacionalidade},
        {"rg", &PessoaDocumento::rg}, {"orgraoemissorrg", &PessoaDocumento::orgaoEmissor},
        {"dataemissaorg", &PessoaDocumento::rgEmissao}, {"profissao", &PessoaDocumento::profissao},
        {"endereco", &PessoaDocumento::endereco}, {"bairro", &PessoaDocumento::bairro},
        {"cidade", &PessoaDocumento::cidade}, {"estado", &PessoaDocumento::estado},
        {"telefone", &PessoaDocumento::telefone}, {"celular", &PessoaDocumento::celular},
        {"banco", &PessoaDocumento::banco}, {"agencia", &PessoaDocumento::agencia},
        {"conta", &PessoaDocumento::conta}, {"chequenome", &PessoaDocumento::chequeNome},
        {"email", &PessoaDocumento::email}, {"nascimento", &PessoaDocumento::nascimento},
        {"descricaogarantia", &PessoaDocumento::descricaoGarantia},
    };
    for (const Simples &s : simples)
        if (campo == QLatin1String(s.campo))
            return p.*s.membro;
    if (campo == u"nome")
        return ctx.Nome(p.nome);
    if (campo == u"estadocivil")
        return EstadoCivil(papel, p);
    if (campo == u"cpf")
        return FormaCpfCnpj(papel.cpf, p);
    if (campo == u"cep")
        return FormaCep(papel.cep, p);
    if (campo == u"titular")
        return papel.titularComCaixa ? ctx.Nome(p.titular) : p.titular;
    // The buyer's own words: the business address, the RG's date and issuer.
    if (campo == u"enderecocom")
        return p.enderecoComercial;
    // Differs from "dataemissaorg" in the table by case alone; both give the same date.
    if (campo == u"dataemissaoRG")
        return p.rgEmissao;
    if (campo == u"orgemissorRG")
        return ctx.Nome(p.orgaoEmissor);
    // A name found in neither the table nor the branches gives an empty text, which erases its
    // marker. A new entry in a role's `campos` therefore needs a source in this function too.
    return {};
}

// The guarantee's placeholder carries no role suffix.
QString MarcadorCampo(const PapelPessoa &papel, const QString &campo, int numero)
{
    // Number 1 is written out here, unlike in Numerado: the first guarantor has "@nomefiador1@"
    // but "#dadosfiador#". Zero stands for a role of one person and gives "@nomeproprietario@".
    const QString papelNumero = (campo == u"descricaogarantia" ? QString() : papel.sufixo)
                                + (numero > 0 ? QString::number(numero) : QString());
    return u'@' + campo + papelNumero + u'@';
}

// These names serve both as the endings of the spouse markers and as the keys ValorConjuge tests.
const QStringList CamposConjuge = {QStringLiteral("nome"), QStringLiteral("nacionalidade"),
                                   QStringLiteral("profissao"), QStringLiteral("cpf"), QStringLiteral("rg")};

QString MarcadorConjuge(const PapelPessoa &papel, const QString &campo, int numero)
{
    // For guarantor 2 the spouse's name is "@conjfianome2@"; for the owner, with number 0, it is
    // "@conjpropnome@".
    return QStringLiteral("@conj") + papel.conjuge + campo + (numero > 0 ? QString::number(numero) : QString()) + u'@';
}

QString ValorConjuge(const ContextoDocumento &ctx, const PapelPessoa &papel, const PessoaDocumento &p, const QString &campo)
{
    if (campo == u"nome")
        return ctx.Nome(p.conjuge);
    if (campo == u"nacionalidade")
        return p.nacionalidadeConjuge;
    if (campo == u"profissao")
        return p.profissaoConjuge;
    // The masked text is used for Mostrado alone. Digitos and Formatado both give the stored
    // digits, so a guarantor's own CPF is formatted in these values while the spouse's is not.
    if (campo == u"cpf")
        return papel.cpf == FormaDocumento::Mostrado ? p.cpfConjugeMostrado : p.cpfConjuge;
    // Reached for "rg", the one name of CamposConjuge left at this point. Another name added to
    // that list needs its own branch above, or its marker would show the RG.
    return p.rgConjuge;
}

// The CPF piece of a qualification: a role of one person shows the record
// list's mask, a numbered role formats the stored digits.
QString PecaCpf(const PapelPessoa &papel, const QString &cpf, const QString &mostrado, const QString &rotulo)
{
    // The stored digits go along with the text to print. Numbered roles format the digits
    // themselves because their people are read by a query, where PessoaDaConsulta has no list mask
    // to take the shown text from.
    return MontaRotuloValor(cpf, rotulo, papel.numerado ? FormataCPF(cpf) : mostrado);
}

// ", e MARIA …, ambos residentes e domiciliados na …, em Campinas/SP".
QString TextoConjuge(const ContextoDocumento &ctx, const PapelPessoa &papel, const PessoaDocumento &p,
                     const QString &rotuloCpf, const QString &rotuloRg)
{
    // This text is built for people without a spouse too, because it is where the person's own
    // address is written. `casado` only changes the wording, from "ambos residentes e domiciliados
    // na" to "residente e domiciliado(a) na".
    const bool casado = !p.conjuge.trimmed().isEmpty();
    return MontarComSeparador(ctx.Nome(p.conjuge), papel.rotuloConjuge) + MontarComSeparador(p.nacionalidadeConjuge, {})
           + MontarComSeparador(p.profissaoConjuge, {}) + PecaCpf(papel, p.cpfConjuge, p.cpfConjugeMostrado, rotuloCpf)
           + MontarComSeparador(p.rgConjuge, rotuloRg)
           + ctx.Endereco(MontarComSeparador(p.endereco, casado ? QStringLiteral("ambos residentes e domiciliados na")
                                                      : QStringLiteral("residente e domiciliado(a) na")))
           + ctx.Endereco(MontarComSeparador(p.cidade, QStringLiteral("em"))) + ctx.Endereco(MontarComSeparador(p.estado, QStringLiteral("/")));
}

QString RotuloCpf(const PapelPessoa &papel)
{
    return papel.numerado ? QStringLiteral("portador(a) do CPF nº") : QStringLiteral("CPF");
}

QString RotuloRg(const PapelPessoa &papel)
{
    return papel.numerado ? QStringLiteral("RG nº") : QStringLiteral("RG");
}

void PreencherPessoaFisica(const ContextoDocumento &ctx, const PapelPessoa &papel, const PessoaDocumento &p, int numero,
                           bool ultimo)
{
    // Traced for guarantor 1 of 2: "#dadosfiador#" becomes the name and papers followed by
    // "#conjfia#"; that marker becomes the spouse and the address followed by " e #dadosfiador2#",
    // which the call for guarantor 2 then replaces.
    const QString marcadorConjuge = QStringLiteral("#conj") + papel.conjuge + u'#';
    ctx.Substituir(MarcadorDados(papel, numero),
                   ctx.Nome(p.nome) + MontarComSeparador(p.nacionalidade, {}) + MontarComSeparador(EstadoCivil(papel, p), {})
                       + MontarComSeparador(p.profissao, {}) + PecaCpf(papel, p.cpf, p.cpfMostrado, RotuloCpf(papel))
                       + MontarComSeparador(p.rg, RotuloRg(papel))
                       + (papel.rotuloGarantia.isEmpty() ? QString() : MontarComSeparador(p.descricaoGarantia, papel.rotuloGarantia))
                       + marcadorConjuge);
    // The spouse marker carries no number and is the same for everyone in the role, so it has to
    // be replaced before the next person's text brings in another one. The link goes into this
    // second text because it must come after the address.
    ctx.Substituir(marcadorConjuge,
                   TextoConjuge(ctx, papel, p, RotuloCpf(papel), RotuloRg(papel)) + Ligacao(papel, numero, ultimo));
}

QString MarcadorRepresentante(const PapelPessoa &papel, int n)
{
    return Numerado(QStringLiteral("#resp") + papel.representante, n) + u'#';
}

void PreencherEmpresa(const ContextoDocumento &ctx, const PapelPessoa &papel, const PessoaDocumento &p, int numero,
                      bool ultimo)
{
    // The company's text ends in the first representative marker. What replaces it depends on who
    // signs: the representatives registered for the client, else the `responsavel` of its own
    // record, else just the link to the next person.
    const QString marcadorResp = MarcadorRepresentante(papel, 1);
    ctx.Substituir(MarcadorDados(papel, numero),
                   ctx.Nome(p.nome)
                       + MontaRotuloValor(p.cnpj, QStringLiteral("CNPJ"), papel.numerado ? FormataCNPJ(p.cnpj) : p.cnpjMostrado)
                       + ctx.Endereco(MontarComSeparador(p.enderecoComercial, QStringLiteral("empresa estabelecida a")))
                       + ctx.Endereco(MontarComSeparador(p.bairroComercial, {})) + ctx.Endereco(MontarComSeparador(p.cidadeComercial, {}))
                       + ctx.Endereco(MontarComSeparador(p.estadoComercial, {})) + marcadorResp);

    const QVector<RepresentanteDocumento> representantes = LerRepresentantes(ctx.db, p.codigo);
    const int total = int(representantes.size());
    // With two representatives of a guarantor, the first text ends in " e #respfiad2#" and the
    // second one replaces that marker. Only the last representative carries the link to the next
    // person, so the link is written once however many there are.
    for (int n = 1; n <= total; ++n) {
        const RepresentanteDocumento &r = representantes.at(n - 1);
        const QString fim = n < total ? QStringLiteral(" e ") + MarcadorRepresentante(papel, n + 1)
                                      : Ligacao(papel, numero, ultimo);
        // The representative's data holds no sex, so a fixed "O" is passed for the marital status.
        // "representada por" introduces the first one only; the others are joined by " e ".
        ctx.Substituir(MarcadorRepresentante(papel, n),
                       MontarComSeparador(ctx.Nome(r.nome), n == 1 ? QStringLiteral("representada por") : QString())
                           + MontarComSeparador(r.nacionalidade, {}) + MontarComSeparador(EstadoCivil(r.estadoCivil, QStringLiteral("O")), {})
                           + MontarComSeparador(r.profissao, {}) + MontaRotuloValor(r.cpf, QStringLiteral("CPF"), FormataCPF(r.cpf))
                           + MontarComSeparador(r.rg, QStringLiteral("RG"))
                           + ctx.Endereco(MontarComSeparador(r.endereco, QStringLiteral("residente e domiciliado(a) na")))
                           + ctx.Endereco(MontarComSeparador(r.cidade, QStringLiteral("em")))
                           + ctx.Endereco(MontarComSeparador(r.estado, QStringLiteral("/"))) + fim);
    }
    if (total > 0) {
        // The next company of a numbered role uses the same unnumbered marker, so none may be left
        // standing when this one is done.
        if (papel.numerado)
            ctx.Substituir(marcadorResp, {});
        return;
    }

    // No representative: the company's own record names who signs for it.
    if (papel.numerado && p.responsavel.trimmed().isEmpty()) {
        // Nobody signs for this company, but the link still has to be passed on; dropping it would
        // leave the people after it without a marker to replace.
        ctx.Substituir(marcadorResp, Ligacao(papel, numero, ultimo));
        return;
    }
    // The nationality, status, profession, CPF and RG of the company's own record are used as the
    // signatory's here. The spouse follows through the role's conjugeResponsavel marker, which for
    // guarantors is "#conjfiad#" and not the "#conjfia#" of an individual.
    const QString marcadorConjuge = u'#' + papel.conjugeResponsavel + u'#';
    ctx.Substituir(marcadorResp, MontarComSeparador(ctx.Nome(p.responsavel), QStringLiteral("representada por"))
                                     + MontarComSeparador(p.nacionalidade, {}) + MontarComSeparador(EstadoCivil(papel, p), {})
                                     + MontarComSeparador(p.profissao, {})
                                     + PecaCpf(papel, p.cpf, p.cpfMostrado, QStringLiteral("CPF"))
                                     + MontarComSeparador(p.rg, QStringLiteral("RG")) + marcadorConjuge);
    ctx.Substituir(marcadorConjuge, TextoConjuge(ctx, papel, p, QStringLiteral("CPF "), QStringLiteral("RG "))
                                        + Ligacao(papel, numero, ultimo));
}

// The line ends in a carriage return, so the label that follows it starts below the line.
// EntreAssinaturas leaves the room for signing before the next line.
const QString LinhaAssinatura = QString(56, u'_') + u'\r';
const QString EntreAssinaturas = QStringLiteral("\r\r\r");

} // namespace

const PapelPessoa &PapelPessoa::Proprietario()
{
    // The values are given by position, so they have to follow the order of PapelPessoa's members.
    // The order inside `campos` is also the order in which the markers are replaced. A
    // function-local static is built on the first call and lives until the program ends, so the
    // returned reference can be kept.
    static const PapelPessoa papel{
        QStringLiteral("proprietario"), QStringLiteral("prop"), QStringLiteral("pro"), QStringLiteral("conjprop"),
        QStringLiteral("Proprietário(a)"), false,
        QStringList{QStringLiteral("nome"), QStringLiteral("nacionalidade"), QStringLiteral("estadocivil"),
                    QStringLiteral("cpf"), QStringLiteral("rg"), QStringLiteral("orgraoemissorrg"),
                    QStringLiteral("dataemissaorg"), QStringLiteral("profissao"), QStringLiteral("endereco"),
                    QStringLiteral("bairro"), QStringLiteral("cidade"), QStringLiteral("estado"),
                    QStringLiteral("telefone"), QStringLiteral("celular"), QStringLiteral("banco"),
                    QStringLiteral("agencia"), QStringLiteral("conta"), QStringLiteral("titular"),
                    QStringLiteral("chequenome"), QStringLiteral("email"), QStringLiteral("nascimento"),
                    QStringLiteral("cep")},
        {}, FormaDocumento::Mostrado, FormaDocumento::Mostrado, true};
    return papel;
}

const PapelPessoa &PapelPessoa::Participante()
{
    // Co-owners are numbered, and their CPF and CEP values are the stored digits. Their account
    // holder is printed as stored, while the owner's goes through ctx.Nome.
    static const PapelPessoa papel{
        QStringLiteral("participante"), QStringLiteral("part"), QStringLiteral("part"), QStringLiteral("conjpart"),
        QStringLiteral("Coproprietário(a)"), true,
        QStringList{QStringLiteral("nome"), QStringLiteral("porcentagem"), QStringLiteral("nacionalidade"),
                    QStringLiteral("estadocivil"), QStringLiteral("cpf"), QStringLiteral("rg"),
                    QStringLiteral("profissao"), QStringLiteral("endereco"), QStringLiteral("bairro"),
                    QStringLiteral("cidade"), QStringLiteral("estado"), QStringLiteral("telefone"),
                    QStringLiteral("celular"), QStringLiteral("email"), QStringLiteral("cep"),
                    QStringLiteral("orgraoemissorrg"), QStringLiteral("dataemissaorg"), QStringLiteral("banco"),
                    QStringLiteral("agencia"), QStringLiteral("conta"), QStringLiteral("titular"),
                    QStringLiteral("chequenome"), QStringLiteral("nascimento")},
        {}, FormaDocumento::Digitos, FormaDocumento::Digitos, false};
    return papel;
}

const PapelPessoa &PapelPessoa::Locatario()
{
    // The list has no bank fields, so PreencherValoresPessoa leaves a marker such as
    // "@bancolocatario@" untouched for this role.
    static const PapelPessoa papel{
        QStringLiteral("locatario"), QStringLiteral("loc"), QStringLiteral("loc"), QStringLiteral("conjloc"),
        QStringLiteral("Locatário(a)"), false,
        QStringList{QStringLiteral("nome"), QStringLiteral("nacionalidade"), QStringLiteral("estadocivil"),
                    QStringLiteral("cpf"), QStringLiteral("rg"), QStringLiteral("profissao"),
                    QStringLiteral("endereco"), QStringLiteral("bairro"), QStringLiteral("cidade"),
                    QStringLiteral("telefone"), QStringLiteral("celular"), QStringLiteral("estado"),
                    QStringLiteral("email"), QStringLiteral("nascimento"), QStringLiteral("cep"),
                    QStringLiteral("orgraoemissorrg"), QStringLiteral("dataemissaorg")},
        {}, FormaDocumento::Mostrado, FormaDocumento::Mostrado, false};
    return papel;
}

const PapelPessoa &PapelPessoa::Fiador()
{
    // The guarantee's description is kept apart from `campos` so that it is replaced after the
    // spouse's values. The role's short names differ by marker: "#conjfia#" for the spouse,
    // "#respfiad#" for a company's representative.
    static const PapelPessoa papel{
        QStringLiteral("fiador"), QStringLiteral("fia"), QStringLiteral("fiad"), QStringLiteral("conjfiad"),
        QStringLiteral("Fiador(a)"), true,
        QStringList{QStringLiteral("nome"), QStringLiteral("nacionalidade"), QStringLiteral("estadocivil"),
                    QStringLiteral("cpf"), QStringLiteral("rg"), QStringLiteral("profissao"),
                    QStringLiteral("endereco"), QStringLiteral("bairro"), QStringLiteral("cidade"),
                    QStringLiteral("estado"), QStringLiteral("email"), QStringLiteral("cep"),
                    QStringLiteral("orgraoemissorrg"), QStringLiteral("dataemissaorg")},
        QStringList{QStringLiteral("descricaogarantia")}, FormaDocumento::Formatado, FormaDocumento::Formatado, false};
    return papel;
}

const PapelPessoa &PapelPessoa::FiadorDebito()
{
    static const PapelPessoa papel = [] {
        // Copied from Fiador, so a change there carries over. Digitos affects only single values
        // such as "@cpffiador1@" and "@cepfiador1@"; the qualification still formats the CPF
        // because the role is numbered. A rotuloGarantia that is not empty is what makes
        // PreencherPessoaFisica add the guarantee's description.
        PapelPessoa p = Fiador();
        p.cpf = FormaDocumento::Digitos;
        p.cep = FormaDocumento::Digitos;
        p.rotuloGarantia = QStringLiteral(" deixado como garantia ");
        return p;
    }();
    return papel;
}

const PapelPessoa &PapelPessoa::Cliente()
{
    static const PapelPessoa papel = [] {
        PapelPessoa p{QStringLiteral("cliente"), QStringLiteral("cli"), QStringLiteral("cli"), QStringLiteral("conjcli"),
                      QStringLiteral("Cliente"), false,
                      QStringList{QStringLiteral("nome"), QStringLiteral("nacionalidade"), QStringLiteral("estadocivil"),
                                  QStringLiteral("cpf"), QStringLiteral("rg"), QStringLiteral("orgraoemissorrg"),
                                  QStringLiteral("dataemissaorg"), QStringLiteral("profissao"), QStringLiteral("endereco"),
                                  QStringLiteral("bairro"), QStringLiteral("cidade"), QStringLiteral("estado"),
                                  QStringLiteral("cep"), QStringLiteral("email"), QStringLiteral("nascimento"),
                                  QStringLiteral("telefone"), QStringLiteral("celular"), QStringLiteral("banco"),
                                  QStringLiteral("agencia"), QStringLiteral("conta")},
                      {}, FormaDocumento::Mostrado, FormaDocumento::Mostrado, false};
        // Without a label of its own the spouse's signature would take the role's label and read
        // "Cliente 2".
        p.rotuloAssinaturaConjuge = QStringLiteral("Proprietário(a) 2");
        return p;
    }();
    return papel;
}

const PapelPessoa &PapelPessoa::Comprador()
{
    // The buyer's list uses three names of its own, "enderecocom", "dataemissaoRG" and
    // "orgemissorRG", which ValorCampo answers in its last branches.
    static const PapelPessoa papel{
        QStringLiteral("comprador"), QStringLiteral("compr"), QStringLiteral("compr"), QStringLiteral("conjcompr"),
        QStringLiteral("Comprador(a)"), false,
        QStringList{QStringLiteral("nome"), QStringLiteral("nacionalidade"), QStringLiteral("estadocivil"),
                    QStringLiteral("cpf"), QStringLiteral("rg"), QStringLiteral("profissao"),
                    QStringLiteral("endereco"), QStringLiteral("enderecocom"), QStringLiteral("bairro"),
                    QStringLiteral("cidade"), QStringLiteral("estado"), QStringLiteral("email"),
                    QStringLiteral("nascimento"), QStringLiteral("cep"), QStringLiteral("dataemissaoRG"),
                    QStringLiteral("orgemissorRG")},
        {}, FormaDocumento::Digitos, FormaDocumento::Digitos, false};
    return papel;
}

const PapelPessoa &PapelPessoa::ProprietarioVistoria()
{
    static const PapelPessoa papel = [] {
        // Starts from the owner's role and replaces the whole field list. The phones, the bank
        // data and the RG's issuer and date are not in the new one, so their markers are left
        // alone for this role.
        PapelPessoa p = Proprietario();
        p.campos = {QStringLiteral("nome"),     QStringLiteral("nacionalidade"), QStringLiteral("estadocivil"),
                    QStringLiteral("cpf"),      QStringLiteral("rg"),            QStringLiteral("profissao"),
                    QStringLiteral("endereco"), QStringLiteral("bairro"),        QStringLiteral("cidade"),
                    QStringLiteral("estado"),   QStringLiteral("email"),         QStringLiteral("nascimento"),
                    QStringLiteral("cep")};
        p.rotuloAssinaturaConjuge = QStringLiteral("Conjuge Proprietário(a)");
        // Goes before the spouse's name in the qualification; the roles that set no such label
        // pass an empty one.
        p.rotuloConjuge = QStringLiteral("e seu conjuge");
        p.estadoCivilGuardado = true;
        return p;
    }();
    return papel;
}

const PapelPessoa &PapelPessoa::LocatarioVistoria()
{
    static const PapelPessoa papel = [] {
        PapelPessoa p = Locatario();
        // Taken from the owner's role, so a field added to that list is filled for this role as
        // well.
        p.campos = ProprietarioVistoria().campos;
        p.rotuloAssinaturaConjuge = QStringLiteral("Conjuge Locatário(a)");
        p.rotuloConjuge = QStringLiteral("e seu conjuge");
        p.estadoCivilGuardado = true;
        return p;
    }();
    return papel;
}

// Seventeen values a guarantor, all cleared for the free numbers; the CPF,
// CNPJ and CEP as stored.
const PapelPessoa &PapelPessoa::FiadorVistoria()
{
    static const PapelPessoa papel = [] {
        PapelPessoa p = Fiador();
        // These twelve names and the five of CamposConjuge make up the seventeen values.
        p.campos = {QStringLiteral("nome"),      QStringLiteral("nacionalidade"), QStringLiteral("estadocivil"),
                    QStringLiteral("cpf"),       QStringLiteral("rg"),            QStringLiteral("profissao"),
                    QStringLiteral("endereco"),  QStringLiteral("bairro"),        QStringLiteral("cidade"),
                    QStringLiteral("estado"),    QStringLiteral("email"),         QStringLiteral("cep")};
        // Emptied so that the guarantee's marker, inherited from Fiador, is not replaced for this
        // role.
        p.camposFinais = {};
        p.cpf = FormaDocumento::Digitos;
        p.cep = FormaDocumento::Digitos;
        return p;
    }();
    return papel;
}

namespace {

// How a client column reaches a document: as shown; masked in a record list
// (the stored value kept beside the shown one); a date.
enum class FormaColuna { Texto, Mascarada, Data };

// One row of the map from client columns to PessoaDocumento. `mostrado` has to be set wherever
// `forma` is Mascarada, because LerPessoa writes through that pointer without testing it.
struct ColunaPessoa
{
    const char *coluna;
    QString PessoaDocumento::*valor;
    FormaColuna forma = FormaColuna::Texto;
    QString PessoaDocumento::*mostrado = nullptr;
};

// For the two phones both pointers name the same member, so the shown text ends up in place of the
// stored value. City, state and bank are not listed because the two sources name those columns
// differently; PessoaDaLinha and PessoaDaConsulta deal with them.
const ColunaPessoa ColunasPessoa[] = {
    {"CL_NOME", &PessoaDocumento::nome},
    {"CL_NACIONALIDADE", &PessoaDocumento::nacionalidade},
    {"CL_ESTADOCIVIL", &PessoaDocumento::estadoCivil},
    {"CL_SEXO", &PessoaDocumento::sexo},
    {"CL_PROFISSAO", &PessoaDocumento::profissao},
    {"CL_CPF", &PessoaDocumento::cpf, FormaColuna::Mascarada, &PessoaDocumento::cpfMostrado},
    {"CL_CNPJ", &PessoaDocumento::cnpj, FormaColuna::Mascarada, &PessoaDocumento::cnpjMostrado},
    {"CL_RG", &PessoaDocumento::rg},
    {"CL_ORGAOEMISSOR", &PessoaDocumento::orgaoEmissor},
    {"CL_RGEMISSAO", &PessoaDocumento::rgEmissao, FormaColuna::Data},
    {"CL_NASCIMENTO", &PessoaDocumento::nascimento, FormaColuna::Data},
    {"CL_ENDERECORES", &PessoaDocumento::endereco},
    {"CL_BAIRRORES", &PessoaDocumento::bairro},
    {"CL_CEPRES", &PessoaDocumento::cep, FormaColuna::Mascarada, &PessoaDocumento::cepMostrado},
    {"CL_FONERES", &PessoaDocumento::telefone, FormaColuna::Mascarada, &PessoaDocumento::telefone},
    {"CL_CELULAR", &PessoaDocumento::celular, FormaColuna::Mascarada, &PessoaDocumento::celular},
    {"CL_EMAIL", &PessoaDocumento::email},
    {"CL_AGENCIA", &PessoaDocumento::agencia},
    {"CL_CONTA", &PessoaDocumento::conta},
    {"CL_TITULARCONTA", &PessoaDocumento::titular},
    {"CL_CHEQUENOME", &PessoaDocumento::chequeNome},
    {"CL_CONJUGE", &PessoaDocumento::conjuge},
    {"CL_NACIONALIDADECONJ", &PessoaDocumento::nacionalidadeConjuge},
    {"CL_PROFISSAOCONJ", &PessoaDocumento::profissaoConjuge},
    {"CL_CPFCONJ", &PessoaDocumento::cpfConjuge, FormaColuna::Mascarada, &PessoaDocumento::cpfConjugeMostrado},
    {"CL_RGCONJ", &PessoaDocumento::rgConjuge},
    {"CL_RESPONSAVEL", &PessoaDocumento::responsavel},
    {"CL_ENDERECOCOM", &PessoaDocumento::enderecoComercial},
    {"CL_BAIRROCOM", &PessoaDocumento::bairroComercial},
};

// `valor(coluna)` gives a column's stored value, `mostrado(coluna)` its text
// as the source shows it.
template <typename Valor, typename Mostrado>
PessoaDocumento LerPessoa(const Valor &valor, const Mostrado &mostrado)
{
    PessoaDocumento p;
    // The client's code decides whether there is a person at all: an outer join that found no
    // client leaves it null. The other members then keep their defaults, and callers test
    // `existe`.
    const QVariant codigo = valor(QStringLiteral("CL_CODIGO"));
    p.existe = !codigo.isNull();
    if (!p.existe)
        return p;
    p.codigo = codigo.toInt();
    p.fisica = valor(QStringLiteral("CL_TIPOPESSOA")).toString() == u"F";
    for (const ColunaPessoa &c : ColunasPessoa) {
        const QString coluna = QLatin1String(c.coluna);
        switch (c.forma) {
        case FormaColuna::Texto:
            p.*c.valor = mostrado(coluna);
            break;
        case FormaColuna::Mascarada:
            // The stored value has to be written first, because the next statement tests it and,
            // for the phones, replaces it.
            p.*c.valor = valor(coluna).toString();
            // A blank masked value shows its mask's punctuation: that is no value.
            p.*c.mostrado = (p.*c.valor).trimmed().isEmpty() ? QString() : mostrado(coluna);
            break;
        case FormaColuna::Data:
            p.*c.valor = Data(valor(coluna));
            break;
        }
    }
    return p;
}

} // namespace

PessoaDocumento PessoaDaLinha(const ds::DataSet &lista, const QString &sufixo, const QString &sufixoCidade,
                              const QString &sufixoCidadeComercial)
{
    // A list row can hold several clients, told apart by suffix: with "_1" the name is read from
    // CL_NOME_1. The cities have suffixes of their own, one for the residence and one for the
    // business address.
    PessoaDocumento p = LerPessoa([&](const QString &c) { return lista.field(c + sufixo).value(); },
                                  [&](const QString &c) { return lista.field(c + sufixo).displayText(); });
    if (!p.existe)
        return p;
    const auto cidade = [&](const char *coluna, const QString &sufixoC) {
        return lista.field(QLatin1String(coluna) + sufixoC).displayText();
    };
    p.cidade = cidade("CI_NOME", sufixoCidade);
    p.estado = cidade("CI_ESTADO", sufixoCidade);
    p.cidadeComercial = cidade("CI_NOME", sufixoCidadeComercial);
    p.estadoComercial = cidade("CI_ESTADO", sufixoCidadeComercial);
    // The bank's column takes no suffix and may be absent from the list; `banco` then stays as it
    // was.
    if (const ds::Field *banco = lista.findField(QStringLiteral("BN_DESCRICAO")))
        p.banco = banco->displayText();
    return p;
}

PessoaDocumento PessoaDaConsulta(const SqlQuery &q)
{
    // A query has no display masks, so the shown text of a CPF, CNPJ or CEP is just its stored
    // value as a string.
    PessoaDocumento p = LerPessoa([&](const QString &c) { return q.value(c); }, [&](const QString &c) { return q.asString(c); });
    if (!p.existe)
        return p;
    p.cidade = q.asString(QStringLiteral("CI_NOME"));
    p.estado = q.asString(QStringLiteral("CI_ESTADO"));
    // A query may leave out the business city. CI_ESTADOCOM is not tested on its own, so a query
    // that selects CI_NOMECOM has to select both.
    if (q.fieldIndex(QStringLiteral("CI_NOMECOM")) >= 0) {
        p.cidadeComercial = q.asString(QStringLiteral("CI_NOMECOM"));
        p.estadoComercial = q.asString(QStringLiteral("CI_ESTADOCOM"));
    }
    return p;
}

QVector<PessoaDocumento> LerParticipantes(const QSqlDatabase &db, int imovel)
{
    SqlQuery q(db);
    // The aliases are the names PessoaDaConsulta looks for. Ordering by client code fixes which
    // co-owner gets which number in the document. The outer join keeps a participant whose client
    // record is missing, as a person with `existe` false who still takes a number.
    q.setSql(QStringLiteral(
        "SELECT IP.IP_PERCENTUAL, CL.*, CI.CI_NOME, CI.CI_ESTADO, CI.CI_NOME AS CI_NOMECOM, CI.CI_ESTADO AS CI_ESTADOCOM "
        "FROM IMOVELPARTICIPANTES IP LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = IP.IP_CLIENTE "
        "LEFT OUTER JOIN CIDADES CI ON CI.CI_CODIGO = CL.CL_CIDADERES "
        "WHERE IP.IP_IMOVEL = :IMOVEL ORDER BY IP.IP_CLIENTE"));
    q.setParam(QStringLiteral("IMOVEL"), imovel);
    q.open();
    QVector<PessoaDocumento> pessoas;
    for (; !q.eof(); q.next()) {
        PessoaDocumento p = PessoaDaConsulta(q);
        p.porcentagem = NumeroGeral(q.value(QStringLiteral("IP_PERCENTUAL")));
        pessoas.append(p);
    }
    return pessoas;
}

void PreencherParticipantes(const ContextoDocumento &ctx, int imovel, const QString &bancoDono)
{
    QVector<PessoaDocumento> participantes = LerParticipantes(ctx.db, imovel);
    // The participants' query selects no bank name, so the caller's text is given to each of them
    // before the values are filled.
    for (PessoaDocumento &p : participantes)
        p.banco = bancoDono;
    PreencherPapelNumerado(ctx, PapelPessoa::Participante(), participantes);
}

void LimparQualificacao(const ContextoDocumento &ctx, const PapelPessoa &papel)
{
    // To be called once the role's last person is filled: these markers are where the chain goes
    // on, and clearing them earlier would cut off everyone still to come.
    ctx.Substituir(QStringLiteral("#conj") + papel.conjuge + u'#', {});
    ctx.Substituir(QStringLiteral("#resp") + papel.representante + u'#', {});
}

QVector<PessoaDocumento> LerFiadores(const QSqlDatabase &db, int locacao)
{
    SqlQuery q(db);
    // CIDADES is joined twice, since the residence and the business address each have a city of
    // their own. Ordering by guarantor code decides who is "@nomefiador1@" and who comes next.
    q.setSql(QStringLiteral(
        "SELECT FL.FL_DESCRICAOGARANTIA, CL.*, CI.CI_NOME, CI.CI_ESTADO, CIC.CI_NOME AS CI_NOMECOM, "
        "CIC.CI_ESTADO AS CI_ESTADOCOM FROM FIADLOC FL LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = FL.FL_FIADOR "
        "LEFT OUTER JOIN CIDADES CI ON CI.CI_CODIGO = CL.CL_CIDADERES "
        "LEFT OUTER JOIN CIDADES CIC ON CIC.CI_CODIGO = CL.CL_CIDADECOM "
        "WHERE FL.FL_LOCACAO = :LOCACAO ORDER BY FL.FL_FIADOR"));
    q.setParam(QStringLiteral("LOCACAO"), locacao);
    q.open();
    QVector<PessoaDocumento> pessoas;
    for (; !q.eof(); q.next()) {
        PessoaDocumento p = PessoaDaConsulta(q);
        p.descricaoGarantia = q.asString(QStringLiteral("FL_DESCRICAOGARANTIA"));
        pessoas.append(p);
    }
    return pessoas;
}

QVector<RepresentanteDocumento> LerRepresentantes(const QSqlDatabase &db, int cliente)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT CR.*, CI.CI_NOME, CI.CI_ESTADO FROM CLIRESP CR "
                            "LEFT OUTER JOIN CIDADES CI ON CI.CI_CODIGO = CR.CR_CIDADE "
                            "WHERE CR.CR_CLIENTE = :CLIENTE ORDER BY CR.CR_CODIGO"));
    q.setParam(QStringLiteral("CLIENTE"), cliente);
    q.open();
    QVector<RepresentanteDocumento> lista;
    // The members are filled by position and are all strings, so a swapped pair would still
    // compile and would print, say, the RG where the CPF belongs.
    for (; !q.eof(); q.next())
        lista.append({q.asString(QStringLiteral("CR_RESPONSAVEL")), q.asString(QStringLiteral("CR_NACIONALIDADE")),
                      q.asString(QStringLiteral("CR_ESTADOCIVIL")), q.asString(QStringLiteral("CR_PROFISSAO")),
                      q.asString(QStringLiteral("CR_CPF")), q.asString(QStringLiteral("CR_RG")),
                      q.asString(QStringLiteral("CR_ENDERECO")), q.asString(QStringLiteral("CI_NOME")),
                      q.asString(QStringLiteral("CI_ESTADO"))});
    return lista;
}

void PreencherValoresPessoa(const ContextoDocumento &ctx, const PapelPessoa &papel, const PessoaDocumento &pessoa,
                            int numero)
{
    // The role's fields go first, then the spouse's, then camposFinais. An empty person makes the
    // same calls with blank values, which is how unused numbers are cleared.
    for (const QString &campo : papel.campos)
        ctx.Substituir(MarcadorCampo(papel, campo, numero), ValorCampo(ctx, papel, pessoa, campo));
    for (const QString &campo : CamposConjuge)
        ctx.Substituir(MarcadorConjuge(papel, campo, numero), ValorConjuge(ctx, papel, pessoa, campo));
    for (const QString &campo : papel.camposFinais)
        ctx.Substituir(MarcadorCampo(papel, campo, numero), ValorCampo(ctx, papel, pessoa, campo));
}

void PreencherQualificacao(const ContextoDocumento &ctx, const PapelPessoa &papel, const PessoaDocumento &pessoa,
                           int numero, bool ultimo)
{
    // A person who does not exist still has to hand on the link, or the chain would stop there. In
    // a role of one person the link is empty and the marker is simply erased.
    if (!pessoa.existe)
        ctx.Substituir(MarcadorDados(papel, numero), Ligacao(papel, numero, ultimo));
    else if (pessoa.fisica)
        PreencherPessoaFisica(ctx, papel, pessoa, numero, ultimo);
    else
        PreencherEmpresa(ctx, papel, pessoa, numero, ultimo);
}

void PreencherPapelNumerado(const ContextoDocumento &ctx, const PapelPessoa &papel,
                            const QVector<PessoaDocumento> &pessoas)
{
    const int total = int(pessoas.size());
    // With nobody in the role the loop below does not run, so the two opening markers, which carry
    // no number, are erased here.
    if (total == 0) {
        ctx.Substituir(MarcadorDados(papel, 1), {});
        ctx.Substituir(MarcadorAssinatura(papel, 1), {});
    }
    // `x` numbers the people and their markers, `contador` the signature lines, where a spouse
    // takes a number too. With guarantor 1 married and guarantor 2 single the lines read
    // "Fiador(a) 1", "Fiador(a) 2" for the spouse and "Fiador(a) 3", while the marker of guarantor
    // 2 remains "#assinaturafiador2#".
    int contador = 0;
    for (int x = 1; x <= total; ++x) {
        const PessoaDocumento &p = pessoas.at(x - 1);
        ++contador;
        PreencherValoresPessoa(ctx, papel, p, x);
        PreencherQualificacao(ctx, papel, p, x, x == total);
        // Signatures form a chain of their own: each text brings in the marker that the next turn
        // of the loop replaces.
        ctx.Substituir(MarcadorAssinatura(papel, x), TextoAssinatura(ctx, papel, p, x, contador, x == total));
        if (!p.conjuge.trimmed().isEmpty())
            ++contador;
    }
    const PessoaDocumento vazio;
    // Value markers are cleared up to number 10: with three people, numbers 4 to 10 receive an
    // empty person. With ten or more the loop does nothing, and those past the tenth have been
    // filled above like the others.
    for (int x = total + 1; x <= 10; ++x)
        PreencherValoresPessoa(ctx, papel, vazio, x);
    // The chain is whole: a spouse or representative placeholder it left
    // (no one at all, a company, a template's own "#conjfia#") has no text.
    LimparQualificacao(ctx, papel);
}

QString TextoAssinatura(const ContextoDocumento &ctx, const PapelPessoa &papel, const PessoaDocumento &pessoa)
{
    if (!pessoa.existe)
        return {};
    // An individual's line carries the person's own name; a company's carries its `responsavel`,
    // who signs for it.
    QString texto = LinhaAssinatura + papel.rotuloAssinatura + QStringLiteral(": ")
                    + ctx.Nome(pessoa.fisica ? pessoa.nome : pessoa.responsavel);
    // A role without its own spouse label repeats the person's label with " 2", as in
    // "Locatário(a) 2".
    if (!pessoa.conjuge.trimmed().isEmpty())
        texto += EntreAssinaturas + LinhaAssinatura
                 + (papel.rotuloAssinaturaConjuge.isEmpty() ? papel.rotuloAssinatura + QStringLiteral(" 2")
                                                            : papel.rotuloAssinaturaConjuge)
                 + QStringLiteral(": ") + ctx.Nome(pessoa.conjuge);
    return texto;
}

QString TextoAssinatura(const ContextoDocumento &ctx, const PapelPessoa &papel, const PessoaDocumento &pessoa,
                        int numero, int contador, bool ultimo)
{
    QString texto;
    // A blank name gives no line of its own, but the link further down is still written, so the
    // people after this one keep their place.
    if (!pessoa.nome.trimmed().isEmpty())
        texto += LinhaAssinatura + papel.rotuloAssinatura + u' ' + QString::number(contador) + QStringLiteral(": ")
                 + ctx.Nome(pessoa.nome);
    // The spouse takes the number right after the person's, which is why PreencherPapelNumerado
    // advances its counter once more after a person with a spouse.
    if (!pessoa.conjuge.trimmed().isEmpty())
        texto += EntreAssinaturas + LinhaAssinatura + papel.rotuloAssinatura + u' ' + QString::number(contador + 1)
                 + QStringLiteral(": ") + ctx.Nome(pessoa.conjuge);
    // The last person leaves out the next marker, since no later turn would replace it and it
    // would stay visible in the document.
    if (!ultimo)
        texto += EntreAssinaturas + MarcadorAssinatura(papel, numero + 1);
    return texto;
}
