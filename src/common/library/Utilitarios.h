#pragma once

#include <QString>

// Small system routines of the function library.

// `tamanho` characters drawn uniformly from the chosen pools joined in this
// order: "abcdef", "ABCDEF", "1234567890"; empty when none is chosen. Drawn
// from the system's cryptographic random source.
QString GeraTextoAleatorio(int tamanho, bool minusculas, bool maiusculas, bool digitos);

// Whether the rental contract has an end date (false for an unknown code).
// Runs on the main connection; database errors reach the caller (ErroBanco).
bool LocacaoEncerrada(int codigoLocacao);

// Writes the text and a line break to SQL_Temp.txt beside the executable,
// replacing the file; where that cannot be written, into the logged user's
// own folder. Returns the file written. Throws std::runtime_error when
// neither place can be written.
QString GravaSQLTemp(const QString &texto);

// The local scratch folder ("C:\Velq\Temp\" of the original) under the
// system's temporary folder, with a trailing "/"; screens build their working
// folders below it.
QString PastaTemporaria();
// A user's working folder below it: the agency's name, the user's and the
// sub-folder ("Anexos/"), each name a safe path part (no separator, no "..").
QString PastaTrabalhoUsuario(const QString &agencia, const QString &usuario, const QString &subpasta);

// The first IPv4 address of this machine's network interfaces that are up
// (the loopback left out), "%d.%d.%d.%d"; empty when there is none.
QString IPLocal();

// The version stamped into the build.
void VersaoArquivo(int &maior, int &menor, int &revisao, int &compilacao);
// "maior.menor.revisao.compilacao".
QString VersaoPrograma();

// The folder of the system's shared libraries (the counterpart of the
// Windows system folder). Only read, never written.
QString DiretorioSistema();

// Hands the heap's free memory back to the system. Never fails. Pending events
// are left alone: forms call this while being shown or closed, and queued
// input must not re-enter them half-way.
void LiberaMemoria();

// True when every bit of the mask is set in the value.
bool TemAtributo(quint32 valor, quint32 mascara);
