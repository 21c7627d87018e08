#pragma once

#include <QDialog>

class Cadeia;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// "SGQ - ATAS DE REUNIÃO": the minutes of the quality system's management
// meetings, with their inputs and outputs as formatted text (kept as HTML).
class TFrm_SGQAtas : public QDialog
{
    Q_OBJECT

public:
    TFrm_SGQAtas(QWidget *owner, TDM &dm);
    ~TFrm_SGQAtas() override;

    // "Novo Atendimento" only while browsing, "Exclui Atendimento" only when
    // there are minutes, saving and cancelling only while one is edited.
    void AtualizarBotoes();

    ds::DataSource *DtSrc;
    ds::DbGrid *GridAtas;
    QPushButton *BtnNovoAtend, *BtnGravaAtend, *BtnExcluirAtend, *BtnCancelarAtend, *BtnImprimir, *BtnCancelar;
    QLabel *DBTCodigo;
    QLineEdit *EdtData, *EdtHoraIni, *EdtHoraFim, *EdtProximaData, *EdtProximaHora;
    QPlainTextEdit *MemoConvocados, *MemoPresentes;
    QTextEdit *RichEntradas, *RichSaidas;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    Cadeia &atas() const;
    // The rich texts of the current minute; a stored RTF is shown as its
    // text and written back (as HTML) only once the user edits it.
    void mostrarTextosRicos();
    void textoRicoEditado(QTextEdit *editor, const char *campo);
    void BtnNovoAtendClick();
    void BtnImprimirClick();

    TDM &m_dm;
    bool m_mostrando = false;
};
