#pragma once

#include <QString>

// The settings files: the program INI (Velquora.ini beside the executable),
// an INI file at any path, the logged user's own files under
// PERSONALIZADO/<user>/, the per-user record-fetch sizes and the
// installation's data folder. Each call opens the file, reads or writes one
// value and releases it. Operations are "LE" and "GRAVA", exactly; any other
// text does nothing.

void LerGravarIniSistema(const QString &operacao, const QString &secao, const QString &chave,
                         const QString &padraoOuValor, QString &valor);
void LerGravarIniArquivo(const QString &arquivo, const QString &operacao, const QString &secao,
                         const QString &chave, const QString &padraoOuValor, QString &valor);
void LerGravarIniPersonalizado(const QString &arquivo, const QString &operacao, const QString &secao,
                               const QString &chave, const QString &padraoOuValor, QString &valor);
void PastaSistema(const QString &subpasta, QString &pasta);
void LerLimiteRegistros(const QString &chave, QString &quantidade);
void GravarLimiteRegistros(const QString &chave, const QString &quantidade);

// Returning forms of the reads, for callers that only read.
QString LerIniSistema(const QString &secao, const QString &chave, const QString &padrao = {});
QString LerIniPersonalizado(const QString &arquivo, const QString &secao, const QString &chave, const QString &padrao = {});

// Paths the routines use.
QString CaminhoIniSistema();
QString PastaPersonalizada();
