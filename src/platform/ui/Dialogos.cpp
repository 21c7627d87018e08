/*
 * Shows message boxes and input prompts, with one function, perguntar, behind every public routine
 * that asks or tells something. Each of those routines fills a Pedido; perguntar counts it and
 * passes it to the installed handler or to a real widget, and the caller gets the part of the
 * Resposta it needs. The handler, the application title and the count are shared by the whole
 * process. A real widget blocks the caller in its own event loop until it is answered.
 */
#include "platform/ui/Dialogos.h"
#include "platform/ui/DialogosMostrados.h"

#include <utility>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace Dialogos {
namespace {

Manipulador &manipuladorAtual()
{
    static Manipulador m;
    return m;
}

QString &tituloAplicacao()
{
    static QString t = QStringLiteral("Velquora");
    return t;
}

struct RotuloBotao
{
    Resultado resultado;
    const char *texto;
    QMessageBox::ButtonRole papel;
};

// Buttons are added in this order, while the role lets the platform decide where each one stands.
// The texts are UTF-8 and must be decoded as such; "&" marks the shortcut letter.
constexpr RotuloBotao rotulos[] = {
    {Sim, "&Sim", QMessageBox::YesRole},
    {Nao, "&Não", QMessageBox::NoRole},
    {Ok, "OK", QMessageBox::AcceptRole},
    {Cancelar, "Cancelar", QMessageBox::RejectRole},
    {Abortar, "&Abortar", QMessageBox::RejectRole},
    {Repetir, "&Repetir", QMessageBox::AcceptRole},
    {Ignorar, "&Ignorar", QMessageBox::AcceptRole},
    {Todos, "&Todos", QMessageBox::AcceptRole},
    {NaoParaTodos, "Nã&o para Todos", QMessageBox::NoRole},
    {SimParaTodos, "Sim para T&odos", QMessageBox::YesRole},
};

Resposta mostrarCaixa(const Pedido &p)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(p.titulo);
    // Messages written for Windows break lines with a bare carriage return.
    QString texto = p.texto;
    // The pair has to go first: replacing single carriage returns first would turn each CR LF into
    // two line breaks.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    box.setText(texto);
    switch (p.tipo) {
    case Tipo::Aviso: box.setIcon(QMessageBox::Warning); break;
    case Tipo::Erro: box.setIcon(QMessageBox::Critical); break;
    case Tipo::Informacao: box.setIcon(QMessageBox::Information); break;
    case Tipo::Confirmacao: box.setIcon(QMessageBox::Question); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QList<std::pair<QAbstractButton *, int>> botoes;
    for (const RotuloBotao &r : rotulos) {
        // The flag is the result used as a bit position: Sim is 6, so 1 << 6 = 64 is BotaoSim.
        if (p.botoes.testFlag(Botao(1 << r.resultado)))
            botoes.append({box.addButton(QString::fromUtf8(r.texto), r.papel), r.resultado});
    }
    box.exec();
    for (const auto &[botao, resultado] : botoes) {
        if (box.clickedButton() == botao)
            return {resultado, {}};
    }
    // Reached when the clicked button is not one from the table. For an empty button set
    // QMessageBox adds an OK of its own, and the result is Nenhum.
    return {p.botoes.testFlag(BotaoCancelar) ? Cancelar : Nenhum, {}};
}

Resposta mostrarEntrada(const Pedido &p)
{
    QInputDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(p.titulo);
    dlg.setLabelText(p.texto);
    dlg.setTextValue(p.valorInicial);
    dlg.setTextEchoMode(p.senha ? QLineEdit::Password : QLineEdit::Normal);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Cancelar"));
    const bool ok = dlg.exec() == QDialog::Accepted;
    // Cancelling gives back the initial value, which is how InputBox returns its default without
    // looking at the result.
    return {ok ? Ok : Cancelar, ok ? dlg.textValue() : p.valorInicial};
}

int &mostrados()
{
    static int n = 0;
    return n;
}

Resposta perguntar(const Pedido &p)
{
    // Counted before the dialog opens, so the number has already grown while it is on screen.
    ++mostrados();
    if (manipuladorAtual())
        return manipuladorAtual()(p);
    return p.tipo == Tipo::Entrada ? mostrarEntrada(p) : mostrarCaixa(p);
}

// For MB_YESNO | MB_ICONQUESTION = 0x24, the low nibble 4 gives Sim and Nao here, and 0x20 gives
// Confirmacao in tipoDoMessageBox. An unlisted button set gets a lone OK.
Botoes botoesDoMessageBox(unsigned flags)
{
    switch (flags & 0xF) {
    case MB_OKCANCEL: return BotaoOk | BotaoCancelar;
    case MB_ABORTRETRYIGNORE: return BotaoAbortar | BotaoRepetir | BotaoIgnorar;
    case MB_YESNOCANCEL: return BotaoSim | BotaoNao | BotaoCancelar;
    case MB_YESNO: return BotaoSim | BotaoNao;
    case MB_RETRYCANCEL: return BotaoRepetir | BotaoCancelar;
    default: return BotaoOk;
    }
}

Tipo tipoDoMessageBox(unsigned flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR: return Tipo::Erro;
    case MB_ICONQUESTION: return Tipo::Confirmacao;
    case MB_ICONWARNING: return Tipo::Aviso;
    case MB_ICONINFORMATION: return Tipo::Informacao;
    // No known icon: mostrarCaixa then shows the box without one.
    default: return Tipo::Personalizado;
    }
}

QString tituloDoTipo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Aviso: return QStringLiteral("Aviso");
    case Tipo::Erro: return QStringLiteral("Erro");
    case Tipo::Informacao: return QStringLiteral("Informação");
    case Tipo::Confirmacao: return QStringLiteral("Confirmação");
    default: return tituloAplicacao();
    }
}

} // namespace

Manipulador InstalarManipulador(Manipulador manipulador)
{
    return std::exchange(manipuladorAtual(), std::move(manipulador));
}

int Mostrados()
{
    return mostrados();
}

void DefinirTituloAplicacao(const QString &titulo)
{
    tituloAplicacao() = titulo;
}

QString TituloAplicacao()
{
    return tituloAplicacao();
}

void ShowMessage(const QString &texto)
{
    // The values follow the order of Pedido's fields: title, text, type, buttons, initial value,
    // masked input.
    perguntar({tituloAplicacao(), texto, Tipo::Personalizado, BotaoOk, {}, false});
}

int MessageDlg(const QString &texto, Tipo tipo, Botoes botoes)
{
    return perguntar({tituloDoTipo(tipo), texto, tipo, botoes, {}, false}).resultado;
}

int MessageBox(const QString &texto, const QString &titulo, unsigned flags)
{
    return perguntar({titulo, texto, tipoDoMessageBox(flags), botoesDoMessageBox(flags), {}, false}).resultado;
}

QString InputBox(const QString &titulo, const QString &rotulo, const QString &padrao)
{
    return perguntar({titulo, rotulo, Tipo::Entrada, BotaoOk | BotaoCancelar, padrao, false}).texto;
}

bool InputQuery(const QString &titulo, const QString &rotulo, QString &valor, bool senha)
{
    const Resposta r = perguntar({titulo, rotulo, Tipo::Entrada, BotaoOk | BotaoCancelar, valor, senha});
    // On cancel `valor` keeps what the caller had put in it.
    if (r.resultado != Ok)
        return false;
    valor = r.texto;
    return true;
}

} // namespace Dialogos
