#include "common/library/TratadorErros.h"

#include "platform/core/Relogio.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/Field.h"
#include "platform/ui/Dialogos.h"

namespace {

// How a row of the table composes the user's message.
enum class Forma {
    Nada,        // nothing is shown
    Texto,       // the row's text
    EntreAspas,  // text + what lies between the first two single quotes + fim
    Coluna,      // text + what follows the first "column " up to the first "," + fim
    Duplicado,   // text + CR LF + up to 100 upper-cased characters past the matched words
};

struct Regra
{
    QStringView contem;  // empty: any message
    Forma forma;
    QStringView texto = {};
    QStringView fim = {};
    int codigoBanco = 0;  // the SQL code of the database errors this row is meant for
};

// In order: the first row that matches decides.
constexpr Regra Regras[] = {
    {u"access violation at address", Forma::Nada},
    {u"Violação de acesso no endereço", Forma::Nada},
    {u"is not a valid date", Forma::Texto, u"Data inválida, proceda a correção."},
    {u"must have a value", Forma::EntreAspas, u"É obrigatório o preenchimento do campo ", u"."},
    {u"key violation", Forma::Texto, u"Houve Violação de Chave. Registro já incluido."},
    {u"is not a valid time", Forma::Texto, u"Hora inválida, proceda a correção."},
    {u"is not a valid float", Forma::EntreAspas, u"O valor ", u" não é válido."},
    {u"field value required", Forma::Coluna, u"Campo ", u" deve ser preenchido.", -625},
    {u"ATTEMPT TO STORE DUPLICATE VALUE", Forma::Texto, u"não é permitido valor duplicado. ", {}, -803},
    {u"FOREIGN KEY", Forma::Texto, u"Operação não permitida, registro vinculado em outra tabela está faltando.", {}, -530},
    {u"VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT", Forma::Duplicado, u"Registro Duplicado", {}, -803},
    {u"MUST APPLY UPDATES BEFORE REFRESHING DATA", Forma::Texto, u"É necessário aplicar as alterações antes de atualizar os dados."},
    {u"INVALID INPUT VALUE", Forma::Texto, u"Valor digitado não é valido conforme a máscara."},
    {u"NENHUM ARGUMENTO PARA O FORMATO \"%S\"", Forma::Texto, u"Verifique se foram aplicados todos arquivos de atualização do sistema."},
    {u"ERROR CODE: 12", Forma::Nada},
    {u"ERROR CODE: 401", Forma::Nada},
    {u"ERROR CODE: 165", Forma::Nada},
    {{}, Forma::Texto,
     u"[LEIA COM ATENÇÃO]\r\n\r\nAo efetuar o procedimento anterior, o sistema operacional gerou uma mensagem, relate-o ao seu suporte especializado!"},
};

// Letters a to z compare without regard to case; accented letters exactly.
QString maiusculasAscii(QStringView texto)
{
    QString r = texto.toString();
    for (QChar &c : r) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return r;
}

qsizetype posicao(const QString &mensagem, QStringView palavras)
{
    return maiusculasAscii(mensagem).indexOf(maiusculasAscii(palavras));
}

bool casa(const QString &mensagem, const Regra &regra)
{
    return regra.contem.isEmpty() || posicao(mensagem, regra.contem) >= 0;
}

// A database error goes to the rows meant for its code: the first whose words
// it holds, else the first of them. Firebird words some of these errors
// otherwise than the driver the table was written for.
const Regra *regraDoCodigo(const QString &mensagem, int codigo)
{
    if (codigo == 0)
        return nullptr;
    const Regra *primeira = nullptr;
    for (const Regra &r : Regras) {
        if (r.codigoBanco != codigo)
            continue;
        if (casa(mensagem, r))
            return &r;
        if (!primeira)
            primeira = &r;
    }
    return primeira;
}

const Regra &regraDoTexto(const QString &mensagem)
{
    for (const Regra &r : Regras) {
        if (casa(mensagem, r))
            return r;
    }
    return std::end(Regras)[-1];
}

QString entreAspas(const QString &mensagem)
{
    const qsizetype i = mensagem.indexOf(u'\'');
    const qsizetype j = i < 0 ? -1 : mensagem.indexOf(u'\'', i + 1);
    return j < 0 ? QString() : mensagem.mid(i + 1, j - i - 1);
}

QString nomeDaColuna(const QString &mensagem)
{
    const qsizetype i = mensagem.indexOf(QStringLiteral("column "));
    const qsizetype j = mensagem.indexOf(u',');
    if (i < 0 || j < i + 7)
        return QString();
    return mensagem.mid(i + 7, j - i - 7);
}

} // namespace

std::optional<QString> TratadorErros::Traduzir(const QString &mensagem, int codigoBanco)
{
    const Regra *encontrada = regraDoCodigo(mensagem, codigoBanco);
    const Regra &regra = encontrada ? *encontrada : regraDoTexto(mensagem);
    QString texto = regra.texto.toString();
    switch (regra.forma) {
    case Forma::Nada:
        return std::nullopt;
    case Forma::Texto:
        break;
    case Forma::EntreAspas:
        texto += entreAspas(mensagem) + regra.fim.toString();
        break;
    case Forma::Coluna:
        texto += nomeDaColuna(mensagem) + regra.fim.toString();
        break;
    case Forma::Duplicado: {
        const qsizetype p = posicao(mensagem, regra.contem);
        texto += QStringLiteral("\r\n");
        if (p >= 0)
            texto += maiusculasAscii(mensagem).mid(p + regra.contem.size() + 2, 100);
        break;
    }
    }
    return texto + QStringLiteral("\r\n\r\nMENSAGEM ORIGINAL DM: (") + mensagem + u')';
}

void TratadorErros::Tratar(const std::exception &erro)
{
    // A refused typed value already speaks to the user, each time it is typed.
    if (const auto *recusa = dynamic_cast<const ds::EntradaRecusada *>(&erro)) {
        Dialogos::MessageDlg(recusa->mensagem(), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    if (const auto *banco = dynamic_cast<const ErroBanco *>(&erro))
        Tratar(banco->mensagem(), banco->codigo());
    else
        Tratar(QString::fromUtf8(erro.what()));
}

void TratadorErros::Tratar(const QString &mensagem, int codigoBanco)
{
    const std::optional<QString> texto = Traduzir(mensagem, codigoBanco);
    if (!texto)
        return;
    if (OcultarPainelBusca)
        OcultarPainelBusca();
    const QDateTime agora = Relogio::Agora();
    if (*texto == UltimaMensagemErro && HoraUltimaMensagemErro.isValid() && HoraUltimaMensagemErro.msecsTo(agora) < 60 * 1000)
        return;
    UltimaMensagemErro = *texto;
    HoraUltimaMensagemErro = agora;
    Dialogos::MessageDlg(*texto, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}
