/*
 * Passes an exception to the installed handler or, while that std::function is empty, rethrows it
 * in mostrar to pick the message by type.
 */
#include "platform/ui/TratamentoErro.h"

#include "platform/core/EAbort.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/Field.h"
#include "platform/ui/Dialogos.h"

namespace {

TratadorErro &tratadorAtual()
{
    // Built on first use, so a handler can be installed even during the static initialisation of
    // another unit.
    static TratadorErro tratador;
    return tratador;
}

void mostrar(std::exception_ptr erro)
{
    QString texto;
    try {
        std::rethrow_exception(erro);
    } catch (const EAbort &) {
        return;
    } catch (const ds::DataSetError &e) {
        texto = e.mensagem();
    } catch (const ErroBanco &e) {
        texto = e.mensagem();
    } catch (const std::exception &e) {
        texto = QString::fromUtf8(e.what());
    }
    Dialogos::MessageDlg(texto, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

} // namespace

void DefinirTratadorErro(TratadorErro tratador)
{
    tratadorAtual() = std::move(tratador);
}

void TratarErro(std::exception_ptr erro)
{
    if (tratadorAtual())
        tratadorAtual()(erro);
    else
        mostrar(erro);
}
