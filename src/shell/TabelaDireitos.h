#pragma once

#include <QStringList>
#include <span>

// The access rights of a user row (USUARIO), in the order of the rights
// window: the column, its tab, the boxes it sits in and its caption, and
// which values it takes.
namespace TabelaDireitos {

enum class Valores {
    Tres,      // "S" full, "C" consultation, "N" none
    Dois,      // "S" or "N"
    Alterar,   // "S" or "N", captions "Alterar" / "Não Alterar"
    Previsao,  // "S" or "N", captions "Completo" / "Sem Permissão"
    Caixa,     // a check box: checked "S", unchecked "N"
};

struct Direito
{
    const char *coluna;
    const char *aba;
    const char *grupo;  // the boxes it sits in, outer first, joined by "/"; empty for none
    const char *legenda;
    Valores valores;
};

std::span<const Direito> Direitos();

// The values a radio group stands for, one per button in order, and the
// buttons' captions (empty for a check box).
QStringList ValoresDe(Valores valores);
QStringList LegendasDe(Valores valores);

// What "Permitir Todos" and "Não Permitir Todos" leave as they are.
bool FicaForaDeTodos(const Direito &direito);

} // namespace TabelaDireitos
