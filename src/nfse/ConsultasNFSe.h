#pragma once

class TFrm_Cad_NFSE;

// The registry's queries, cancellation and batch deletion on its current note.
void ConsultarNFSeRegistro(TFrm_Cad_NFSE &tela);
void ConsultaPeriodoRegistro(TFrm_Cad_NFSE &tela);
void ConsultarSituacaoRegistro(TFrm_Cad_NFSE &tela);
void ConsultarLoteRegistro(TFrm_Cad_NFSE &tela);
void CancelarNFSeRegistro(TFrm_Cad_NFSE &tela);
void ExcluirLoteRegistro(TFrm_Cad_NFSE &tela);
// "Cancelar Selecionadas...": every listed note that was issued, with one reason.
void CancelarSelecionadasRegistro(TFrm_Cad_NFSE &tela);
