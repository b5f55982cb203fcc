<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="it_IT">
<context>
    <name>ClassRecordsModel</name>
    <message>
        <source>Classe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Campione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cartella</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(tutti i giocatori)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, il più alto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nessuno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nessuna</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderHandle</name>
    <message>
        <source>è un collegamento simbolico, che in una cartella condivisa non si segue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>è un collegamento simbolico, che per il blocco del record non si segue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>è una cartella, non un file normale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>è una FIFO (pipe con nome), non un file normale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>è un socket, non un file normale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>è un dispositivo, non un file normale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non è un file normale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>«%1» è un collegamento simbolico in «%2», una cartella in cui scrivono altri utenti: non si segue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile aprire la cartella «%1»: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 il file «%2»: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile leggere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile scrivere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile creare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile sostituire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile eliminare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile aggiornare la cartella «%1»: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderReport</name>
    <message>
        <source>al posto di «%1» c&apos;è un file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>la cartella non c&apos;è e non si può creare in «%1»: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>«%1» sta in «%2», in cui scrivono altri utenti: uno di loro potrebbe sostituirla con un collegamento (il gioco non lo segue, e non registra); metti la cartella del record in una cartella in cui scrive solo l&apos;amministratore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cartella del record: %1%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (non c&apos;è ancora: la crea il primo gioco)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cartella del record: nessuna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scelta da: l&apos;amministratore, con RecordFolder= in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scelta da: nessuna impostazione di sistema (cercata in %1), quindi la cartella di ogni giocatore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registrazione del record per l&apos;utente %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>possibile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>impossibile: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Una cartella per classe: %1, dove %g è il gruppo del giocatore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gruppi dell&apos;utente %1: nessuno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gruppo %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>c&apos;è la cartella %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>la cartella %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Classi con una cartella: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attenzione: un gioco avviato da root la creerebbe di root, e gli alunni non vi potrebbero scrivere: preparala con «%1 --record-folder --prepare GRUPPO»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Da root non si sa che cosa vale per un alunno (i suoi gruppi, i suoi permessi): chiedilo come lui, per esempio «runuser -u ALUNNO -- %1 --record-folder»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cartella non sicura: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impostazione ignorata: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non è un file di root in una cartella in cui scrive solo root</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>il gruppo «%1» non c&apos;è</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>«%1»: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creata la cartella %1 (root:%2, 2775)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La cartella %1 c&apos;è già: non la cambio
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il file %1%2 c&apos;è già: non lo cambio
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>«%1%2»: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creato il file %1%2, vuoto (root:%3, 0664)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile preparare la cartella del record: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>serve l&apos;amministratore (root)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nessuna impostazione di sistema la indica (scrivi RecordFolder= in %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manca il gruppo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>la cartella del record è una sola (RecordFolder= in %1 non ha %g): dai un solo gruppo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>«%1» non può essere il nome di una classe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>la cartella della classe %1 è su un altro disco (%2) rispetto alle altre (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il disco della cartella (%1) è già scritto in %2
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scritto RecordFolderDisk=%1 in %2: se un giorno la cartella non è su questo disco (un disco di rete non collegato), il gioco non vi registra
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nessuna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. Nulla è stato creato. Se il disco è cambiato davvero, preparalo con «%2 --record-folder --prepare GRUPPO --new-disk»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scritto RecordFolderClasses=%1 in %2
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Forecast</name>
    <message>
        <source>Il file «%1» %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il file «%1» non si può leggere: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il file «%1» è protetto contro ogni modifica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il file «%1» ha anche un altro nome (un collegamento fisico): non si riscrive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il file «%1» è di un altro utente e la sua cartella permette di sostituirlo solo a lui</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il file «%1» è in sola lettura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nella cartella «%1» non si può prendere il blocco del record: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nella cartella «%1» non si può scrivere: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il disco della cartella «%1» è pieno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il disco della cartella «%1» non ha più posto per nuovi file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Al posto del file «%1» c&apos;è una cartella</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La cartella «%1» ha lo sticky bit (come /tmp): un compagno non potrebbe completare né liberare una registrazione interrotta, quindi non va bene per il record di una classe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il percorso della cartella «%1» (%2 caratteri) è troppo lungo per i file del record</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Guard</name>
    <message>
        <source>Errore sconosciuto.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QtToolkit</name>
    <message>
        <source>Si è verificato un errore e il programma termina. Premi OK per chiudere il gioco.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1

Se succede ancora, chiedi aiuto all&apos;insegnante.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordFolder</name>
    <message>
        <source>%1, riga %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: riga non compresa «%2»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 è già data alla riga %3 (vale quella)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non è un file normale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non c&apos;è</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non è una cartella</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuno dei tuoi gruppi (%1) ha una cartella del record «%2», come la vuole «%3»: il gioco non sa di che classe sei. L&apos;amministratore può metterti nel gruppo della tua classe, o prepararne la cartella con «%4 --record-folder --prepare CLASSE».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sei in più classi: i gruppi %1 hanno ciascuno una cartella del record «%2», come la vuole «%3», e il gioco non sa per quale giochi. L&apos;amministratore può lasciarti in una sola.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non si può leggere l&apos;impostazione della cartella del record «%1»: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La cartella del record «%1» scritta in «%2» non è un percorso completo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La cartella del record «%1» scritta in «%2» contiene «%3», che il gioco non conosce: le sole forme con % sono %g (la classe del giocatore) e %% (il segno %)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Al posto della cartella del record «%1» scritta in «%2» c&apos;è un file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La cartella del record «%1» scritta in «%2» non si può usare: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La cartella del record «%1» scritta in «%2» non c&apos;è e non si può creare: %3. L&apos;amministratore la prepara con «%4 --record-folder --prepare GRUPPO»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non trovo una cartella in cui tenere il record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>al suo posto c&apos;è un file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile creare la cartella «%1» per il record: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La cartella del record «%1» non è sul disco preparato per lei (%2) ma su un altro (%3): forse il disco di rete non è collegato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nessuno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: chiave sconosciuta «%2» (le sole chiavi sono RecordFolder, RecordFolderDisk e RecordFolderClasses, in cima al file o sotto [Quizzolo])</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordLock</name>
    <message>
        <source>processo %1 su «%2»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>un&apos;altra copia del gioco</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile bloccare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>è rimasto da una registrazione interrotta (%1) e questo utente non può eliminarlo: %2. L&apos;insegnante o l&apos;amministratore può eliminare il file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lo tiene occupato un&apos;altra copia del gioco (%1), che su questo computer è ancora in funzione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lo tiene occupato un&apos;altra copia del gioco (%1); se quella copia non è più in funzione, il blocco scade entro %2 secondi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>un&apos;altra copia del gioco lo prende e lo lascia di continuo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>un&apos;altra copia del gioco, o un altro programma, lo tiene bloccato (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>processo %1 su questo computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chi tiene bloccato il file «%1» non si vede da questo computer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordStore</name>
    <message>
        <source>Impossibile scrivere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ha anche un altro nome (un collegamento fisico)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile leggere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il blocco «%1» è stato tolto o sostituito durante la registrazione (da un&apos;altra copia del gioco o da un compagno)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il file «%1» non contiene il record appena scritto: lo ha cambiato qualcun altro durante la registrazione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossibile creare la cartella «%1»: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Il record è salvato nel diario «%1» e sarà completato al prossimo avvio in cui il disco lo permette.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Il record è conservato nella tua cartella «%1» e sarà registrato in una prossima partita, appena la cartella del record lo permette, se è ancora il migliore.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Il record non è stato registrato.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordView</name>
    <message>
        <source>manca</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>la cartella non c&apos;è</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>illeggibile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non pronta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manca il file %1: la prepara «quizzolo --record-folder --prepare», o il primo gioco</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in corso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>una registrazione non ancora finita (la finisce il prossimo gioco che parte)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vuoto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>registrato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessuna classe ha una cartella del record «%1», come la vuole «%2»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non può essere il nome di una classe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le classi si scelgono solo con una cartella per classe (%g in RecordFolder=)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in attesa</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordWatch</name>
    <message>
        <source>Non riesco a leggere l&apos;elenco delle classi.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non riesco a leggere l&apos;elenco delle classi ora: riprovo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lettura non riuscita</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non riesco a leggerla ora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aspetto l&apos;elenco delle classi dalle %1: il disco non risponde.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aspetto che il disco risponda, dalle %1; record e campione letti prima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aspetto che il disco risponda, dalle %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordsWindow</name>
    <message>
        <source>Salva i record come CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File CSV (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stampa i record delle classi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record delle classi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record delle classi - Quizzolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Stampa...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salva come &amp;CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Chiudi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copia le righe scelte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seleziona &amp;tutto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Visualizza</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rileggi ora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ordina per</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Si rileggono da sole ogni %n secondi.</source>
        <translation>
            <numerusform>Si rileggono da sole ogni secondo.</numerusform>
            <numerusform>Si rileggono da sole ogni %n secondi.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Si rileggono da sole ogni %n secondi. Ultima novità alle %1.</source>
        <translation>
            <numerusform>Si rileggono da sole ogni secondo. Ultima novità alle %1.</numerusform>
            <numerusform>Si rileggono da sole ogni %n secondi. Ultima novità alle %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>record-delle-classi-%1.csv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non ho potuto salvare «%1»: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvati in «%1».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record delle classi, %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La stampa non è riuscita.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Copiate %n righe.</source>
        <translation>
            <numerusform>Copiata %n riga.</numerusform>
            <numerusform>Copiate %n righe.</numerusform>
        </translation>
    </message>
    <message>
        <source>Si rileggono con F5.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Round</name>
    <message>
        <source>Esatto, è incredibile!!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sbagliato!! %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpokenTexts</name>
    <message>
        <source>Quanto fa %1 per %2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scrivi qui il prodotto e premi Invio. %1 Per una nuova gara, Ctrl+N oppure F10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scrivi qui il prodotto e premi Invio</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n minuti</source>
        <translation>
            <numerusform>%n minuto</numerusform>
            <numerusform>%n minuti</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n secondi</source>
        <translation>
            <numerusform>%n secondo</numerusform>
            <numerusform>%n secondi</numerusform>
        </translation>
    </message>
    <message>
        <source>Restano %1 e %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non c&apos;è ancora un record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Esatte %2, errate %3, totali %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n punti</source>
        <translation>
            <numerusform>%n punto</numerusform>
            <numerusform>%n punti</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 punti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il record è di %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il record è di %1, con %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tavola</name>
    <message>
        <source>Come ti chiami?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1 vediamo se sei un vero campione  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INIZIAMO UNA NUOVA GARA  ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INIZIARE NUOVA GARA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Giocare con la tavola pitagorica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attenzione: il record di questa partita non potrà essere registrato. Premi OK per giocare lo stesso.

%1.
L&apos;insegnante può sistemare la cartella del record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ciao a presto. Ore %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registro il record: aspetto che finisca un&apos;altra copia del gioco (%1), al massimo fino alle %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok ho registrato il tuo record, C A M P I O N E&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il tuo punteggio batte il record, ma adesso non si può registrare: resta conservato. Premi OK per chiudere il gioco.

%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TavolaForm</name>
    <message>
        <source>Gioca con la tavola pitagorica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLineEdit#txtAnswer { font: bold 48pt &quot;Arial&quot;; background-color: #00FFFF; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inserisci il risultato e  premi il tasto  Invio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scrivi qui il prodotto e premi Invio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>risposta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GraphicButton#cmdNext { font: bold 8.25pt &quot;MS Sans Serif&quot;; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Nuovo calcolo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GraphicButton#cmdExit { font: bold 8.25pt &quot;MS Sans Serif&quot;; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ti prego resta ancora, forse riuscirai a farmi uscire </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nessun comando</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>un tasto nascosto che non fa nulla: Tab porta a Exit e alla risposta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#lblpunti { font: 24pt &quot;MS Sans Serif&quot;; color: #C000C0; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#Label13 { font: 18pt &quot;MS Sans Serif&quot;; color: #C000C0; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>intestazione</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>con punti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#lblnome { font: bold 18pt &quot;MS Sans Serif&quot;; color: #0000FF; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>detentore del record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#Label12 { font: 18pt &quot;MS Sans Serif&quot;; color: #C000C0; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il record  è di </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#lblnome1 { font: bold 13.5pt &quot;MS Sans Serif&quot;; color: #008000; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sfidante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#Label14 { font: 13.5pt &quot;MS Sans Serif&quot;; color: #008000; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sfidante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#Label5 { font: italic bold 24pt &quot;MS Sans Serif&quot;; color: #FF0000; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nota</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#lblconto { font: bold 12pt &quot;Arial Black&quot;; color: #FFFF00; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tempo restante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>00.00.00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#Label11 { font: 9.75pt &quot;MS Sans Serif&quot;; color: #FFFF00; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tempo restante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#Label3 { font: 18pt &quot;MS Sans Serif&quot;; color: #0000FF; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Risposte totali</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#Label1 { font: 18pt &quot;MS Sans Serif&quot;; color: #FF0000; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Risposte errate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#lblScore2 { font: bold 36pt &quot;Times New Roman&quot;; color: #0000FF; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>risposte totali</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#lblScore1 { font: bold 36pt &quot;Times New Roman&quot;; color: #FF0000; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>risposte errate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clicca sotto di me per impostare il Timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>immagine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#lblNum2 { font: bold 48pt &quot;Arial&quot;; background-color: #00FFFF; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>secondo fattore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#Label4 { font: bold 48pt &quot;Arial&quot;; background-color: #80FFFF; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uguale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>=</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#Label2 { font: 48pt &quot;Arial&quot;; background-color: #80FFFF; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>per</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#lblNum1 { font: bold 48pt &quot;Arial&quot;; background-color: #00FFFF; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>primo fattore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#lblScore { font: bold 36pt &quot;Times New Roman&quot;; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questo è il tuo punteggio. Forza con il  record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>risposte esatte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#lblMessage { font: italic bold 24pt &quot;MS Sans Serif&quot;; color: #FF0000; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>esito</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLabel#Label6 { font: 18pt &quot;MS Sans Serif&quot;; color: #00C000; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Risposte esatte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INFORMAZIONI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ciao da Velandro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nuovo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invio</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextNumber</name>
    <message>
        <source>Overflow: il numero %1 non sta in un intero (da -32768 a 32767).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overflow: %1 + %2 non sta in un intero (da -32768 a 32767).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>opzione sconosciuta «%1»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>argomento inatteso «%1»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--prepare va insieme a --record-folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--records va da solo, senza --record-folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quizzolo: impostazione ignorata: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quizzolo: %1
Prova «quizzolo --help».
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quizzolo: serve una sessione grafica (nessuno schermo in DISPLAY o WAYLAND_DISPLAY): avvia il gioco dal desktop
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--new-disk va insieme a --prepare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uso: quizzolo [opzioni]
Quizzolo, un gioco per imparare la tavola pitagorica.

Opzioni:
  -h, --help       mostra questo aiuto ed esce
  -v, --version    mostra la versione ed esce
  --record-folder  dice quale cartella del record vale, chi l&apos;ha scelta
                   e se l&apos;utente vi può registrare il record, ed esce
                   (stato 0 se può, 1 se no)
  --record-folder --prepare GRUPPO [GRUPPO...]
                   (da amministratore) crea la cartella del record
                   indicata in Quizzolo.conf, del gruppo GRUPPO (2775),
                   con a.txt e n.txt vuoti, senza cambiare ciò che c&apos;è,
                   e scrive in Quizzolo.conf su quale disco sta; con
                   una cartella per classe (%g), quella di ogni classe;
                   non crea nulla se il disco preparato non c&apos;è
  --record-folder --prepare GRUPPO... --new-disk
                   lo stesso, su un disco nuovo: scrive in Quizzolo.conf
                   il disco in cui trova la cartella
  --records [CLASSE...]
                   elenca il record di ogni classe (o delle classi
                   date), una riga ciascuna con i campi separati da
                   tabulazioni, senza cambiare nulla (stato 1 se non
                   ha potuto leggerne nessuno)
  --records-window [CLASSE...]
                   apre la finestra dei record delle classi: li rilegge
                   ogni due secondi, li ordina per colonna, li stampa,
                   li salva in CSV, senza cambiare nulla

Il record e il nome di chi l&apos;ha ottenuto stanno in a.txt e n.txt,
nella cartella della classe se l&apos;amministratore l&apos;ha indicata
(RecordFolder= in /etc/xdg/Quizzolo/Quizzolo.conf; %g vi sta per
il gruppo del giocatore, cioè la sua classe), altrimenti
in ~/.local/share/Quizzolo/, la cartella di ogni giocatore.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--records-window va da solo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quizzolo: serve una sessione grafica (nessuno schermo in DISPLAY o WAYLAND_DISPLAY): apri i record delle classi dal desktop, o leggili qui con «quizzolo --records»
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
