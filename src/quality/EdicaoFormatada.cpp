/*
 * Adds bold, italic, underline and bulleted list commands to a text editor, by shortcut and
 * context menu. Each command is a checkable action owned by the editor, and triggering it goes
 * through one toggle that reads the current state from the cursor rather than from the action's
 * tick. The ticks are refreshed just before the menu opens.
 */
#include "quality/EdicaoFormatada.h"

#include <QAction>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

namespace {

enum class Formato { Negrito, Italico, Sublinhado, Lista };

bool Ativo(const QTextEdit *editor, Formato formato)
{
    const QTextCharFormat f = editor->currentCharFormat();
    switch (formato) {
    case Formato::Negrito:
        return f.fontWeight() >= QFont::Bold;
    case Formato::Italico:
        return f.fontItalic();
    case Formato::Sublinhado:
        return f.fontUnderline();
    case Formato::Lista:
        return editor->textCursor().currentList() != nullptr;
    }
    return false;
}

// Character formats are merged, so setting one property leaves the font's others as they were; the
// list works on blocks and returns before the merge.
void Alternar(QTextEdit *editor, Formato formato)
{
    const bool ligar = !Ativo(editor, formato);
    QTextCharFormat f;
    switch (formato) {
    case Formato::Negrito:
        f.setFontWeight(ligar ? QFont::Bold : QFont::Normal);
        break;
    case Formato::Italico:
        f.setFontItalic(ligar);
        break;
    case Formato::Sublinhado:
        f.setFontUnderline(ligar);
        break;
    case Formato::Lista: {
        QTextCursor cursor = editor->textCursor();
        // Groups the changes to all blocks into a single undo step.
        cursor.beginEditBlock();
        if (ligar) {
            cursor.createList(QTextListFormat::ListDisc);
        } else {
            // Every block of the selection leaves its list.
            const int fim = cursor.selectionEnd();
            QTextCursor bloco(editor->document());
            bloco.setPosition(cursor.selectionStart());
            while (true) {
                if (QTextList *lista = bloco.currentList())
                    lista->remove(bloco.block());
                QTextBlockFormat paragrafo = bloco.blockFormat();
                // QTextList::remove adds the list's indent to the block it releases, so without
                // this reset the paragraph would stay indented.
                paragrafo.setIndent(0);
                bloco.setBlockFormat(paragrafo);
                // A block's length counts its separator, so the sum is where the next block
                // starts. With blocks at 0 and 6, a selection ending at 6 reaches the second
                // block, while one ending at 5 stops after the first.
                if (bloco.block().position() + bloco.block().length() > fim || !bloco.movePosition(QTextCursor::NextBlock))
                    break;
            }
        }
        cursor.endEditBlock();
        return;
    }
    }
    editor->mergeCurrentCharFormat(f);
}

} // namespace

void OferecerFormatacao(QTextEdit *editor)
{
    const struct
    {
        const char *nome, *texto;
        QKeySequence teclas;
        Formato formato;
    } itens[] = {
        {"AcNegrito", "Negrito", QKeySequence(Qt::CTRL | Qt::Key_B), Formato::Negrito},
        {"AcItalico", "Itálico", QKeySequence(Qt::CTRL | Qt::Key_I), Formato::Italico},
        {"AcSublinhado", "Sublinhado", QKeySequence(Qt::CTRL | Qt::Key_U), Formato::Sublinhado},
        {"AcLista", "Lista com marcadores", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), Formato::Lista},
    };
    QList<QAction *> acoes;
    for (const auto &item : itens) {
        auto *acao = new QAction(QString::fromUtf8(item.texto), editor);
        acao->setObjectName(QString::fromLatin1(item.nome));
        acao->setShortcut(item.teclas);
        // The keys act only while the editor itself has the focus, so several editors in one
        // window can each have the same shortcuts without ambiguity.
        acao->setShortcutContext(Qt::WidgetShortcut);
        acao->setCheckable(true);
        acao->setData(int(item.formato));
        const Formato formato = item.formato;
        QObject::connect(acao, &QAction::triggered, editor, [editor, formato] {
            // The shortcut can fire without the menu ever having disabled the action, so read-only
            // is tested here as well.
            if (!editor->isReadOnly())
                Alternar(editor, formato);
        });
        editor->addAction(acao);
        acoes << acao;
    }
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(editor, &QTextEdit::customContextMenuRequested, editor, [editor, acoes](const QPoint &onde) {
        QMenu *menu = editor->createStandardContextMenu(onde);
        // popup() returns at once and a new menu is built for each request, so the menu must
        // delete itself; the actions belong to the editor and outlive it.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        for (QAction *acao : acoes) {
            acao->setChecked(Ativo(editor, Formato(acao->data().toInt())));
            acao->setEnabled(!editor->isReadOnly());
            menu->addAction(acao);
        }
        menu->popup(editor->viewport()->mapToGlobal(onde));
    });
}
