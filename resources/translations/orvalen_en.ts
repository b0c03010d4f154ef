<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Accessibility</name>
    <message>
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>secondes</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>hémisphère</source>
        <translation>hemisphere</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>A propos de Orvalen</source>
        <translation>About Orvalen</translation>
    </message>
    <message>
        <source>Azimuts et distance entre deux QRA</source>
        <translation>Azimuths and distance between two QRA</translation>
    </message>
    <message>
        <source>Ligne de commande : local=AANNAA pour spécifier le QRA local, Dest=AANNAA pour spécifier le QRA du correspondant.</source>
        <translation>Command line: local=AANNAA sets the local QRA, Dest=AANNAA the correspondent&apos;s QRA.</translation>
    </message>
</context>
<context>
    <name>CConfigDlg</name>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>&amp;Image compas :</source>
        <translation>Compass &amp;image:</translation>
    </message>
    <message>
        <source>Commande moteur</source>
        <translation>Rotator control</translation>
    </message>
    <message>
        <source>Port &amp;parallèle :</source>
        <translation>&amp;Parallel port:</translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation>None</translation>
    </message>
    <message>
        <source>&amp;Butée</source>
        <translation>&amp;End stop</translation>
    </message>
    <message>
        <source>Nord</source>
        <translation>North</translation>
    </message>
    <message>
        <source>Sud</source>
        <translation>South</translation>
    </message>
    <message>
        <source>Autre</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Sens &amp;Rotation</source>
        <translation>&amp;Rotation</translation>
    </message>
    <message>
        <source>Montre</source>
        <translation>Clockwise</translation>
    </message>
    <message>
        <source>Inverse</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>Port &amp;série :</source>
        <translation>&amp;Serial port:</translation>
    </message>
    <message>
        <source>Coordonnées</source>
        <translation>Coordinates</translation>
    </message>
    <message>
        <source>Décimales</source>
        <translation>Decimal</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Enhanced Meta File (*.emf)</source>
        <translation>Enhanced Meta File (*.emf)</translation>
    </message>
</context>
<context>
    <name>CStationDlg</name>
    <message>
        <source>L&amp;ocal :</source>
        <translation>L&amp;ocal:</translation>
    </message>
    <message>
        <source>QRA &amp;Locator :</source>
        <translation>QRA &amp;Locator:</translation>
    </message>
    <message>
        <source>L&amp;atitude :</source>
        <translation>L&amp;atitude:</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>&amp;GPS</source>
        <translation>&amp;GPS</translation>
    </message>
    <message>
        <source>Azim &amp;mobile :</source>
        <translation>&amp;Mobile az.:</translation>
    </message>
    <message>
        <source>Lo&amp;ngitude :</source>
        <translation>Lo&amp;ngitude:</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>O</source>
        <translation>W</translation>
    </message>
    <message>
        <source>&amp;Correspondant :</source>
        <translation>&amp;Correspondent:</translation>
    </message>
    <message>
        <source>&amp;QRA Locator :</source>
        <translation>&amp;QRA Locator:</translation>
    </message>
    <message>
        <source>La&amp;titude :</source>
        <translation>La&amp;titude:</translation>
    </message>
    <message>
        <source>&amp;Son azimut :</source>
        <translation>&amp;Back azimuth:</translation>
    </message>
    <message>
        <source>Longit&amp;ude :</source>
        <translation>Longit&amp;ude:</translation>
    </message>
    <message>
        <source>Azimut &amp;réel :</source>
        <translation>T&amp;rue azimuth:</translation>
    </message>
    <message>
        <source>Az&amp;imut relatif :</source>
        <translation>Relat&amp;ive az.:</translation>
    </message>
    <message>
        <source>&amp;Distance :</source>
        <translation>&amp;Distance:</translation>
    </message>
    <message>
        <source>À &amp;propos</source>
        <extracomment>Picture button: the text is not shown; it gives the button its mnemonic.</extracomment>
        <translation>About this &amp;program</translation>
    </message>
    <message>
        <source>Con&amp;figuration</source>
        <extracomment>Picture button: the text is not shown; it gives the button its mnemonic.</extracomment>
        <translation>Con&amp;figuration</translation>
    </message>
    <message>
        <source>Compas</source>
        <translation>Compass</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Paramètre inconnu</source>
        <translation>Unknown parameter</translation>
    </message>
    <message>
        <source>Ouverture port GPS</source>
        <translation>Opening the GPS port</translation>
    </message>
    <message>
        <source>Commande moteur</source>
        <translation>Rotator control</translation>
    </message>
    <message>
        <source>Réglages non enregistrés</source>
        <translation>Settings not saved</translation>
    </message>
    <message>
        <source>Image compas</source>
        <translation>Compass picture</translation>
    </message>
    <message>
        <source>fichier EMF illisible</source>
        <translation>unreadable EMF file</translation>
    </message>
    <message>
        <source>Suivi WSJT-X</source>
        <translation>Following WSJT-X</translation>
    </message>
    <message>
        <source>Les réglages n&apos;ont pas pu être écrits dans %1</source>
        <translation>The settings could not be written to %1</translation>
    </message>
    <message>
        <source>erreur %1</source>
        <translation>error %1</translation>
    </message>
    <message>
        <source>%1 : %2.

Le compas affiche sa rose par défaut.</source>
        <translation>%1: %2.

The compass shows its default card.</translation>
    </message>
    <message>
        <source> Fichier cherché dans le dossier courant, puis dans :</source>
        <translation> The file was looked for in the current folder, then in:</translation>
    </message>
    <message>
        <source>ouverture impossible (erreur %1)</source>
        <translation>cannot be opened (error %1)</translation>
    </message>
    <message>
        <source>%1 : %2.

%3</source>
        <translation>%1: %2.

%3</translation>
    </message>
    <message>
        <source>Le port UDP %1 ne peut pas être ouvert pour suivre WSJT-X :
%2</source>
        <translation>UDP port %1 cannot be opened to follow WSJT-X:
%2</translation>
    </message>
    <message>
        <source>QRA local de la ligne de commande %1 : %2</source>
        <translation>Local QRA of the command line %1: %2</translation>
    </message>
    <message>
        <source>QRA local enregistré %1 : %2</source>
        <translation>Saved local QRA %1: %2</translation>
    </message>
    <message>
        <source>QRA correspondant de la ligne de commande %1 : %2</source>
        <translation>Correspondent&apos;s QRA of the command line %1: %2</translation>
    </message>
    <message>
        <source>QRA correspondant enregistré %1 : %2</source>
        <translation>Saved correspondent&apos;s QRA %1: %2</translation>
    </message>
    <message>
        <source>Réglages illisibles</source>
        <translation>Unreadable settings</translation>
    </message>
    <message>
        <source>il dépasse %1 Mio, bien plus qu&apos;un fichier de réglages ; Orvalen ne le lit pas</source>
        <translation>it is over %1 MiB, far more than a settings file; Orvalen does not read it</translation>
    </message>
    <message>
        <source>lecture refusée : les droits du fichier, ou de l&apos;un de ses dossiers, ne permettent pas de le lire</source>
        <translation>permission denied: the rights of the file, or of one of its folders, do not allow reading it</translation>
    </message>
    <message>
        <source>c&apos;est un dossier, pas un fichier</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>trop de liens symboliques à suivre (une boucle de liens ?)</source>
        <translation>too many symbolic links to follow (a loop of links?)</translation>
    </message>
    <message>
        <source>un élément de son chemin n&apos;est pas un dossier</source>
        <translation>a part of its path is not a folder</translation>
    </message>
    <message>
        <source>erreur d&apos;entrée-sortie en le lisant</source>
        <translation>input/output error while reading it</translation>
    </message>
    <message>
        <source>Le fichier de réglages « %1 » ne peut pas être lu : %2.

Cette session utilise les réglages par défaut. Le fichier est gardé tel quel : il ne sera pas réécrit à la fermeture.</source>
        <translation>The settings file “%1” cannot be read: %2.

This session uses the default settings. The file is kept as it is: it will not be written over at the end.</translation>
    </message>
    <message>
        <source>[WSJT] Adresse=%1 (%2) : cette adresse écouterait sur toutes les interfaces, et n&apos;importe quel ordinateur des réseaux de cette machine pourrait orienter l&apos;antenne. WSJT-X n&apos;est pas suivi.

Donnez l&apos;adresse de bouclage 127.0.0.1, un groupe multicast (239.255.0.1) ou une adresse de cette machine.</source>
        <translation>[WSJT] Adresse=%1 (%2): this address would listen on every interface, and any computer on this machine&apos;s networks could turn the antenna. WSJT-X is not followed.

Give the loopback address 127.0.0.1, a multicast group (239.255.0.1) or an address of this machine.</translation>
    </message>
    <message>
        <source>[WSJT] Interface (%1) : aucune interface de cette machine ne s&apos;appelle « %2 ».</source>
        <translation>[WSJT] Interface (%1): no interface of this machine is called “%2”.</translation>
    </message>
    <message>
        <source>L&apos;interface de bouclage « %1 » n&apos;a pas le drapeau MULTICAST (le réglage par défaut de Debian). Pour que WSJT-X puisse y envoyer le groupe %2, donnez-le-lui :

    sudo ip link set %1 multicast on</source>
        <translation>The loopback interface “%1” does not have the MULTICAST flag (Debian&apos;s default). For WSJT-X to send the group %2 on it, give it the flag:

    sudo ip link set %1 multicast on</translation>
    </message>
    <message>
        <source>[WSJT] Adresse=%1 (%2) : ce n&apos;est pas une adresse de cette machine. WSJT-X n&apos;est pas suivi.

Donnez l&apos;adresse de bouclage 127.0.0.1, un groupe multicast (239.255.0.1) ou une adresse de cette machine.</source>
        <translation>[WSJT] Adresse=%1 (%2): this is not an address of this machine. WSJT-X is not followed.

Give the loopback address 127.0.0.1, a multicast group (239.255.0.1) or an address of this machine.</translation>
    </message>
    <message>
        <source>Antenne</source>
        <translation>Antenna</translation>
    </message>
    <message>
        <source>A&amp;zimut antenne :</source>
        <translation>Ant&amp;enna azimuth:</translation>
    </message>
    <message>
        <source>Sui&amp;vre</source>
        <translation>Follo&amp;w</translation>
    </message>
    <message>
        <source>Long c&amp;hemin</source>
        <translation>Long pat&amp;h</translation>
    </message>
    <message>
        <source>All&amp;er à :</source>
        <translation>A&amp;zimuth:</translation>
    </message>
    <message>
        <source>Aller</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>Arrêt</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Parc</source>
        <translation>Park</translation>
    </message>
    <message>
        <source>Aucun port moteur n&apos;est choisi (bouton de configuration).</source>
        <translation>No rotator port is chosen (configuration button).</translation>
    </message>
    <message>
        <source>Arrête le rotateur là où il est (F12).</source>
        <translation>Stops the rotator where it is (F12).</translation>
    </message>
    <message>
        <source>Un rotateur sur port parallèle n&apos;a pas d&apos;arrêt : il va toujours à l&apos;azimut de son octet.</source>
        <translation>A rotator on a parallel port has no stop: it always goes to the azimuth of its byte.</translation>
    </message>
    <message>
        <source>Envoie le rotateur à son parc ([Moteur] Parc, sinon celui du contrôleur) et cesse de suivre.</source>
        <translation>Sends the rotator to its park position ([Moteur] Parc, else the controller&apos;s own) and stops following.</translation>
    </message>
    <message>
        <source>Un rotateur sur port parallèle n&apos;a de parc qu&apos;avec un azimut dans [Moteur] Parc.</source>
        <translation>A rotator on a parallel port parks only at an azimuth set in [Moteur] Parc.</translation>
    </message>
    <message>
        <source>Azimut vrai de 0 à 359 où tourner l&apos;antenne ; l&apos;antenne cesse alors de suivre.</source>
        <translation>True azimuth 0 to 359 to turn the antenna to; the antenna then stops following.</translation>
    </message>
    <message>
        <source>L&apos;antenne suit le correspondant et le cap.</source>
        <translation>The antenna follows the correspondent and the heading.</translation>
    </message>
    <message>
        <source>L&apos;antenne pointe par le long chemin (azimut + 180°).</source>
        <translation>The antenna points the long way round (azimuth + 180°).</translation>
    </message>
    <message>
        <source>Un rotateur sur port parallèle n&apos;indique pas sa position.</source>
        <translation>A rotator on a parallel port does not report its position.</translation>
    </message>
    <message>
        <source>L&apos;azimut que le rotateur indique, dans son repère ; vide quand il ne répond plus.</source>
        <translation>The azimuth the rotator reports, in its own frame; empty when it no longer answers.</translation>
    </message>
    <message>
        <source>Long chemin : %1</source>
        <translation>Long path: %1</translation>
    </message>
    <message>
        <source>Soleil</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>Ici :</source>
        <translation>Here:</translation>
    </message>
    <message>
        <source>Là-bas :</source>
        <translation>There:</translation>
    </message>
    <message>
        <source>Pa&amp;ys :</source>
        <translation>Countr&amp;y:</translation>
    </message>
    <message>
        <source>Recherche de l&apos;indicatif dans le fichier des pays…</source>
        <translation>Looking the callsign up in the country file…</translation>
    </message>
    <message>
        <source>Indicatif %1 : pays inconnu du fichier des pays</source>
        <translation>Callsign %1: country not in the country file</translation>
    </message>
    <message>
        <source>%1 (%2) — position donnée pour %3, zone CQ %4</source>
        <translation>%1 (%2) — position given for %3, CQ zone %4</translation>
    </message>
    <message>
        <source>%1 (%2) — centre du pays, zone CQ %3</source>
        <translation>%1 (%2) — centre of the country, CQ zone %3</translation>
    </message>
    <message>
        <source>Fichier des pays %1 : illisible.</source>
        <translation>Country file %1: cannot be read.</translation>
    </message>
    <message>
        <source>Fichier des pays %1 : trop grand.</source>
        <translation>Country file %1: too large.</translation>
    </message>
    <message>
        <source>Fichier des pays %1 : aucun pays.</source>
        <translation>Country file %1: no country in it.</translation>
    </message>
    <message>
        <source>Fichier des pays %1, ligne %2 : fichier endommagé ; seuls les %3 pays lus avant sont connus.</source>
        <translation>Country file %1, line %2: damaged file; only the %3 countries read before it are known.</translation>
    </message>
    <message>
        <source>Fichier des pays : lecture en cours</source>
        <translation>Country file: being read</translation>
    </message>
    <message>
        <source>Fichier des pays : illisible (%1)</source>
        <translation>Country file: cannot be read (%1)</translation>
    </message>
    <message>
        <source>Fichier des pays du %3/%2/%1</source>
        <translation>Country file of %1-%2-%3</translation>
    </message>
    <message>
        <source>Carte du glo&amp;be</source>
        <translation>&amp;View map</translation>
    </message>
    <message>
        <source>Cible :</source>
        <translation>Object:</translation>
    </message>
    <message>
        <source>Correspondant</source>
        <translation>Correspondent</translation>
    </message>
    <message>
        <source>Lune</source>
        <translation>Moon</translation>
    </message>
    <message>
        <source>orbite hors du modèle (éléments trop anciens ?)</source>
        <translation>orbit outside the model (elements too old?)</translation>
    </message>
    <message>
        <source>az %1, él %2, %3 km</source>
        <translation>az %1, el %2, %3 km</translation>
    </message>
    <message>
        <source> ; passage %1 → %2 UTC, max %3 à %4</source>
        <translation>; pass %1 → %2 UTC, highest %3 at %4</translation>
    </message>
    <message>
        <source> ; pas de passage sous 48 h</source>
        <translation>; no pass within 48 h</translation>
    </message>
    <message>
        <source> ; éléments vieux de %1 jours</source>
        <translation>; elements %1 days old</translation>
    </message>
    <message>
        <source> ; lever %1, coucher %2 UTC</source>
        <translation>; rise %1, set %2 UTC</translation>
    </message>
</context>
<context>
    <name>CompassCard</name>
    <message>
        <source>O</source>
        <extracomment>The letter of West on the compass cards: O or W (the cards draw no other).</extracomment>
        <translation>W</translation>
    </message>
</context>
<context>
    <name>CountryFile</name>
    <message>
        <source>aucun défaut</source>
        <translation>no fault</translation>
    </message>
    <message>
        <source>ligne trop longue</source>
        <translation>line too long</translation>
    </message>
    <message>
        <source>ligne d&apos;entité incorrecte (nom, zones, continent, position, décalage, préfixe)</source>
        <translation>bad entity line (name, zones, continent, position, offset, prefix)</translation>
    </message>
    <message>
        <source>préfixe ou indicatif incorrect dans une liste d&apos;alias</source>
        <translation>bad prefix or callsign in an alias list</translation>
    </message>
    <message>
        <source>ligne d&apos;entité avant le &apos;;&apos; qui termine la liste d&apos;alias précédente</source>
        <translation>entity line before the &apos;;&apos; that ends the previous alias list</translation>
    </message>
    <message>
        <source>le fichier se termine dans une liste d&apos;alias</source>
        <translation>the file ends inside an alias list</translation>
    </message>
    <message>
        <source>trop d&apos;entités ou d&apos;alias</source>
        <translation>too many entities or aliases</translation>
    </message>
    <message>
        <source>fichier trop grand</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>illisible</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <source>aucune entité</source>
        <translation>no entity</translation>
    </message>
    <message>
        <source>défaut</source>
        <translation>fault</translation>
    </message>
</context>
<context>
    <name>DataExchange</name>
    <message>
        <source>Veuillez entrer un nombre entier.</source>
        <translation>Please enter an integer.</translation>
    </message>
    <message>
        <source>Veuillez entrer un nombre entier positif.</source>
        <translation>Please enter a positive integer.</translation>
    </message>
    <message>
        <source>Veuillez entrer un nombre.</source>
        <translation>Please enter a number.</translation>
    </message>
    <message>
        <source>Veuillez entrer un nombre entier compris entre %1 et %2.</source>
        <translation>Please enter an integer between %1 and %2.</translation>
    </message>
    <message>
        <source>Veuillez entrer un nombre compris entre %1 et %2.</source>
        <translation>Please enter a number between %1 and %2.</translation>
    </message>
    <message>
        <source>Veuillez entrer au plus %1 caractères.</source>
        <translation>Please enter no more than %1 characters.</translation>
    </message>
</context>
<context>
    <name>GpsPort</name>
    <message>
        <source>la machine du démon gpsd %1 est inconnue</source>
        <translation>the gpsd daemon&apos;s host %1 is unknown</translation>
    </message>
    <message>
        <source>adresse gpsd incorrecte, %1 ne nomme aucune machine (forme attendue : gpsd://MACHINE[:PORT][/APPAREIL])</source>
        <translation>wrong gpsd address, %1 names no host (expected form: gpsd://HOST[:PORT][/DEVICE])</translation>
    </message>
    <message>
        <source>adresse gpsd incorrecte, le port de %1 doit être un nombre entier de 1 à 65535</source>
        <translation>wrong gpsd address, the port of %1 must be a whole number from 1 to 65535</translation>
    </message>
    <message>
        <source>Votre compte n&apos;a pas le droit d&apos;ouvrir ce port série. Ajoutez-le au groupe « dialout » (sudo usermod -aG dialout $USER), puis ouvrez une nouvelle session.</source>
        <translation>Your account may not open this serial port. Add it to the group “dialout” (sudo usermod -aG dialout $USER), then open a new session.</translation>
    </message>
    <message>
        <source>Le port est déjà ouvert par un autre programme, par exemple gpsd. Fermez ce programme, ou laissez gpsd lire le récepteur et indiquez-le dans la section [Ports] du fichier de configuration, par exemple COM1=gpsd://localhost.</source>
        <translation>The port is already open in another program, gpsd for instance. Close that program, or let gpsd read the receiver and name it in the [Ports] section of the settings file, for instance COM1=gpsd://localhost.</translation>
    </message>
    <message>
        <source>Le port est introuvable. Vérifiez que le récepteur est branché (câble, adaptateur USB), ou indiquez son périphérique dans la section [Ports] du fichier de configuration, par exemple COM1=/dev/ttyUSB0.</source>
        <translation>The port cannot be found. Check that the receiver is plugged in (cable, USB adapter), or name its device in the [Ports] section of the settings file, for instance COM1=/dev/ttyUSB0.</translation>
    </message>
    <message>
        <source>Le démon gpsd ne répond pas à cette adresse. Vérifiez qu&apos;il tourne (systemctl status gpsd) et son port ; Orvalen le suivra dès qu&apos;il répondra.</source>
        <translation>The gpsd daemon does not answer at this address. Check that it runs (systemctl status gpsd) and its port; Orvalen follows it as soon as it answers.</translation>
    </message>
    <message>
        <source>Corrigez l&apos;entrée de ce port dans la section [Ports] du fichier de configuration, par exemple COM1=gpsd://localhost:2947.</source>
        <translation>Correct this port&apos;s entry in the [Ports] section of the settings file, for instance COM1=gpsd://localhost:2947.</translation>
    </message>
    <message>
        <source>Vérifiez le récepteur, son câble et le port GPS choisi dans la configuration.</source>
        <translation>Check the receiver, its cable and the GPS port chosen in the configuration.</translation>
    </message>
    <message>
        <source>adresse gpsd incorrecte, l&apos;appareil de %1 est vide</source>
        <translation>wrong gpsd address, the device of %1 is empty</translation>
    </message>
    <message>
        <source>adresse gpsd incorrecte, l&apos;appareil de %1 n&apos;est pas un chemin utilisable : ni guillemet, ni barre oblique inverse, ni caractère de contrôle</source>
        <translation>wrong gpsd address, the device of %1 is not a usable path: no quote, backslash or control character</translation>
    </message>
</context>
<context>
    <name>Locator</name>
    <message>
        <source>lettre de A à S attendue</source>
        <translation>letter from A to S expected</translation>
    </message>
    <message>
        <source>chiffre de 0 à 9 attendu</source>
        <translation>digit from 0 to 9 expected</translation>
    </message>
    <message>
        <source>lettre de A à X attendue</source>
        <translation>letter from A to X expected</translation>
    </message>
    <message>
        <source>Caractère %1 %2 : %3</source>
        <translation>Character %1 %2: %3</translation>
    </message>
    <message>
        <source>Le QRA doit avoir une longueur de 4, 6, 8 ou 10 caractères</source>
        <translation>The QRA must be 4, 6, 8 or 10 characters long</translation>
    </message>
    <message>
        <source>Le QRA doit être de la forme AANN, AANNAA, AANNAANN ou AANNAANNAA</source>
        <translation>The QRA must have the form AANN, AANNAA, AANNAANN or AANNAANNAA</translation>
    </message>
</context>
<context>
    <name>MapWindow</name>
    <message>
        <source>Carte</source>
        <translation>Map</translation>
    </message>
</context>
<context>
    <name>NumberText</name>
    <message>
        <source>,</source>
        <extracomment>The decimal separator of shown and typed numbers: one character, &quot;,&quot; or &quot;.&quot;.</extracomment>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>À propos</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Parcourir</source>
        <translation>Browse</translation>
    </message>
</context>
<context>
    <name>Rotator</name>
    <message>
        <source>serveur %1 introuvable</source>
        <translation>server %1 not found</translation>
    </message>
    <message>
        <source>pas une cible Hamlib</source>
        <translation>not a Hamlib target</translation>
    </message>
    <message>
        <source>paramètre Hamlib inconnu %1</source>
        <translation>unknown Hamlib parameter %1</translation>
    </message>
    <message>
        <source>chemin du périphérique manquant</source>
        <translation>device path missing</translation>
    </message>
    <message>
        <source>périphérique introuvable : %1</source>
        <translation>device not found: %1</translation>
    </message>
    <message>
        <source>Vérifiez que rotctld tourne à l&apos;adresse %1 (par exemple « rotctld -m MODELE -r PERIPHERIQUE ») et la ligne LPTn de la section [Ports] du fichier de configuration.</source>
        <translation>Check that rotctld runs at the address %1 (for instance “rotctld -m MODEL -r DEVICE”) and the LPTn line of the [Ports] section of the settings file.</translation>
    </message>
    <message>
        <source>Vérifiez le câblage et l&apos;alimentation du contrôleur, son périphérique et sa vitesse (ligne LPTn de la section [Ports] du fichier de configuration, par exemple LPT1=hamlib:603:/dev/ttyUSB0?serial_speed=9600).</source>
        <translation>Check the controller&apos;s wiring and power, its device and its speed (the LPTn line of the [Ports] section of the settings file, for instance LPT1=hamlib:603:/dev/ttyUSB0?serial_speed=9600).</translation>
    </message>
    <message>
        <source> : %1</source>
        <translation>: %1</translation>
    </message>
    <message>
        <source>Le rotateur ne répond pas (%1).

%2</source>
        <translation>The rotator does not answer (%1).

%2</translation>
    </message>
    <message>
        <source>Connexion refusée par %1 : aucun serveur rotctld n&apos;écoute à cette adresse.

%2</source>
        <translation>Connection refused by %1: no rotctld server listens at this address.

%2</translation>
    </message>
    <message>
        <source>Erreur d&apos;entrée-sortie avec le rotateur (%1)%2.

%3</source>
        <translation>Input/output error with the rotator (%1)%2.

%3</translation>
    </message>
    <message>
        <source>Paramètre refusé pour le rotateur %1%2.</source>
        <translation>Parameter refused for the rotator %1%2.</translation>
    </message>
    <message>
        <source>Le rotateur a refusé la commande (%1).</source>
        <translation>The rotator refused the command (%1).</translation>
    </message>
    <message>
        <source>Le rotateur a refusé la commande (%1) (%2).</source>
        <translation>The rotator refused the command (%1) (%2).</translation>
    </message>
    <message>
        <source>Le rotateur %1 ne sait pas faire cette opération.</source>
        <translation>The rotator %1 cannot do this.</translation>
    </message>
    <message>
        <source>Modèle de rotateur inconnu de Hamlib dans %1 (la commande « rotctl -l » donne la liste des modèles).</source>
        <translation>Rotator model unknown to Hamlib in %1 (the command “rotctl -l” lists the models).</translation>
    </message>
    <message>
        <source>Valeur incorrecte pour le rotateur : %1%2.</source>
        <translation>Wrong value for the rotator: %1%2.</translation>
    </message>
    <message>
        <source>Azimut impossible à atteindre : %1 (%2).</source>
        <translation>Azimuth out of reach: %1 (%2).</translation>
    </message>
    <message>
        <source>Erreur du rotateur %1%2.</source>
        <translation>Rotator error %1%2.</translation>
    </message>
    <message>
        <source>%1° ; course du rotateur de %2° à %3°</source>
        <translation>%1°; the rotator&apos;s travel is %2° to %3°</translation>
    </message>
    <message>
        <source>Le port parallèle n&apos;est pas accessible en écriture pour votre compte. Ajoutez votre compte au groupe « lp » (sudo usermod -aG lp $USER), puis ouvrez une nouvelle session.</source>
        <translation>Your account may not write to the parallel port. Add your account to the group “lp” (sudo usermod -aG lp $USER), then open a new session.</translation>
    </message>
    <message>
        <source>Le port parallèle est introuvable. Chargez le module « ppdev » (sudo modprobe ppdev) ou indiquez son périphérique dans la section [Ports] du fichier de configuration, par exemple LPT1=/dev/parport0.</source>
        <translation>The parallel port cannot be found. Load the module “ppdev” (sudo modprobe ppdev) or name its device in the [Ports] section of the settings file, for instance LPT1=/dev/parport0.</translation>
    </message>
    <message>
        <source>Le port parallèle est occupé par un autre programme ou pilote. Fermez-le, ou déchargez le pilote d&apos;imprimante (sudo modprobe -r lp).</source>
        <translation>The parallel port is held by another program or driver. Close it, or unload the printer driver (sudo modprobe -r lp).</translation>
    </message>
    <message>
        <source>Vérifiez le câblage du rotor et le port choisi dans la configuration (section [Ports] du fichier de configuration pour un autre périphérique).</source>
        <translation>Check the rotator&apos;s wiring and the port chosen in the configuration (the [Ports] section of the settings file for another device).</translation>
    </message>
    <message>
        <source>crochet fermant manquant après l&apos;adresse</source>
        <translation>closing bracket missing after the address</translation>
    </message>
    <message>
        <source>« : » attendu après l&apos;adresse</source>
        <translation>“:” expected after the address</translation>
    </message>
    <message>
        <source>numéro de port manquant</source>
        <translation>port number missing</translation>
    </message>
    <message>
        <source>nom du serveur manquant</source>
        <translation>server name missing</translation>
    </message>
    <message>
        <source>nom du serveur incorrect</source>
        <translation>wrong server name</translation>
    </message>
    <message>
        <source>numéro de port incorrect (1 à 65535)</source>
        <translation>wrong port number (1 to 65535)</translation>
    </message>
    <message>
        <source>paramètre manquant après « ? »</source>
        <translation>parameter missing after “?”</translation>
    </message>
    <message>
        <source>numéro de modèle Hamlib incorrect</source>
        <translation>wrong Hamlib model number</translation>
    </message>
    <message>
        <source>paramètre %1 incorrect (NOM=VALEUR)</source>
        <translation>wrong parameter %1 (NAME=VALUE)</translation>
    </message>
    <message>
        <source>paramètre manquant après « &amp; »</source>
        <translation>parameter missing after “&amp;”</translation>
    </message>
</context>
<context>
    <name>SunLine</name>
    <message>
        <source>jour polaire</source>
        <translation>polar day</translation>
    </message>
    <message>
        <source>nuit polaire</source>
        <translation>polar night</translation>
    </message>
    <message>
        <source>jour</source>
        <translation>day</translation>
    </message>
    <message>
        <source>crépuscule civil</source>
        <translation>civil twilight</translation>
    </message>
    <message>
        <source>nuit</source>
        <translation>night</translation>
    </message>
    <message>
        <source>lever %1 UTC (%2)</source>
        <translation>rise %1 UTC (%2)</translation>
    </message>
    <message>
        <source>coucher %1 UTC (%2)</source>
        <translation>set %1 UTC (%2)</translation>
    </message>
</context>
<context>
    <name>Text</name>
    <message>
        <source>« %1 »</source>
        <translation>“%1”</translation>
    </message>
</context>
<context>
    <name>orvalen</name>
    <message>
        <source>Usage : orvalen [local=LOCATOR] [dest=LOCATOR] [options de Qt]
        orvalen --help | --version

Distance, azimuts et aiguille de compas entre la station et son correspondant,
à partir de leurs locators QRA (six caractères AANNAA) ou d&apos;un récepteur GPS.

  local=AANNAA   le locator de la station pour cette séance
  dest=AANNAA    le locator du correspondant
  --help         ce texte
  --version      la version

Les options de Qt sont retirées de la ligne de commande avant les autres et
agissent sur la fenêtre, par exemple -platform xcb|wayland|offscreen,
-style Fusion, -reverse, -qwindowtitle TITRE, -display :0.

Réglages : %1
Une image de compas nommée sans dossier est cherchée dans le dossier courant,
puis dans $XDG_DATA_HOME/orvalen, $XDG_DATA_DIRS/orvalen et %2/orvalen.
</source>
        <translation>Usage: orvalen [local=LOCATOR] [dest=LOCATOR] [Qt options]
       orvalen --help | --version

Distance, azimuths and compass needle between the station and its correspondent,
from their QRA locators (six characters AANNAA) or from a GPS receiver.

  local=AANNAA   the station&apos;s locator for this session
  dest=AANNAA    the correspondent&apos;s locator
  --help         this text
  --version      the version

Qt&apos;s options are taken out of the command line before the others and act on
the window, for instance -platform xcb|wayland|offscreen, -style Fusion,
-reverse, -qwindowtitle TITLE, -display :0.

Settings: %1
A compass picture named without a folder is looked for in the current folder,
then in $XDG_DATA_HOME/orvalen, $XDG_DATA_DIRS/orvalen and %2/orvalen.
</translation>
    </message>
    <message>
        <source>orvalen : aucun affichage disponible (DISPLAY ou WAYLAND_DISPLAY)</source>
        <translation>orvalen: no display available (DISPLAY or WAYLAND_DISPLAY)</translation>
    </message>
    <message>
        <source>orvalen : %1 : %2</source>
        <translation>orvalen: %1: %2</translation>
    </message>
</context>
<context>
    <name>orvalen-cli</name>
    <message>
        <source>%1 : ligne %2</source>
        <translation>%1: line %2</translation>
    </message>
    <message>
        <source>orvalen-cli : %1 : %2</source>
        <translation>orvalen-cli: %1: %2</translation>
    </message>
    <message>
        <source> ; les %1 entités qui le précèdent servent</source>
        <translation>; the %1 entities before it are used</translation>
    </message>
    <message>
        <source>call prend un indicatif ou plus (voir orvalen-cli --help)</source>
        <translation>call takes one callsign or more (see orvalen-cli --help)</translation>
    </message>
    <message>
        <source>orvalen-cli : impossible d&apos;écrire %1 : %2</source>
        <translation>orvalen-cli: cannot write %1: %2</translation>
    </message>
    <message>
        <source>orvalen-cli : impossible d&apos;écrire %1</source>
        <translation>orvalen-cli: cannot write %1</translation>
    </message>
    <message>
        <source>card prend le LOCATOR de la station (voir orvalen-cli --help)</source>
        <translation>card takes the station&apos;s LOCATOR (see orvalen-cli --help)</translation>
    </message>
    <message>
        <source>%1 demande une valeur</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>argument inattendu &apos;%1&apos;</source>
        <translation>unexpected argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>valeur &apos;%1&apos; incorrecte pour %2</source>
        <translation>bad value &apos;%1&apos; for %2</translation>
    </message>
    <message>
        <source>orvalen-cli : l&apos;indicatif &apos;%1&apos; n&apos;est pas dans le fichier des pays
</source>
        <translation>orvalen-cli: callsign &apos;%1&apos; is not in the country file
</translation>
    </message>
    <message>
        <source>decode prend un locator (voir orvalen-cli --help)</source>
        <translation>decode takes one locator (see orvalen-cli --help)</translation>
    </message>
    <message>
        <source>encode prend LATDEG LATMIN LATSEC LATHEMI LONDEG LONMIN LONSEC LONHEMI</source>
        <translation>encode takes LATDEG LATMIN LATSEC LATHEMI LONDEG LONMIN LONSEC LONHEMI</translation>
    </message>
    <message>
        <source>latitude incorrecte : degrés de 0 à 90, minutes et secondes de 0 à 59, hémisphère N, S, 0, 1 ou -1</source>
        <translation>bad latitude: degrees 0 to 90, minutes and seconds 0 to 59, hemisphere N, S, 0, 1 or -1</translation>
    </message>
    <message>
        <source>longitude incorrecte : degrés de 0 à 360, minutes et secondes de 0 à 59, hémisphère E, O, W, 0, 1 ou -1</source>
        <translation>bad longitude: degrees 0 to 360, minutes and seconds 0 to 59, hemisphere E, O, W, 0, 1 or -1</translation>
    </message>
    <message>
        <source>locate prend LAT et LON (voir orvalen-cli --help)</source>
        <translation>locate takes LAT and LON (see orvalen-cli --help)</translation>
    </message>
    <message>
        <source>latitude &apos;%1&apos; incorrecte : de 0 à 90 comme 48.8566N, -33.9 ou D:M:S{N|S}</source>
        <translation>bad latitude &apos;%1&apos;: 0 to 90 as 48.8566N, -33.9 or D:M:S{N|S}</translation>
    </message>
    <message>
        <source>longitude &apos;%1&apos; incorrecte : de 0 à 360 comme 2.3522E, 72.7W, -72.7 ou D:M:S{E|O|W}</source>
        <translation>bad longitude &apos;%1&apos;: 0 to 360 as 2.3522E, 72.7W, -72.7 or D:M:S{E|O|W}</translation>
    </message>
    <message>
        <source>--km et --mi s&apos;excluent</source>
        <translation>--km and --mi exclude each other</translation>
    </message>
    <message>
        <source>bearing prend deux stations, FROM et TO</source>
        <translation>bearing takes two stations, FROM and TO</translation>
    </message>
    <message>
        <source>decode LOCATOR
      le centre d&apos;un locator de 4, 6, 8 ou 10 caractères ; six comme la fenêtre
      les décode, quatre complétés par LL comme la fenêtre complète un carré
</source>
        <translation>decode LOCATOR
      the centre of a locator of 4, 6, 8 or 10 characters; six as the window
      decodes them, four completed with LL as the window completes a square
</translation>
    </message>
    <message>
        <source>encode LATDEG LATMIN LATSEC LATHEMI LONDEG LONMIN LONSEC LONHEMI
      le locator d&apos;une position ; degrés de 0 à 90 et de 0 à 360, minutes et
      secondes de 0 à 59 ; hémisphères N ou S, E ou O (W vaut O), ou 0, 1 ou -1
</source>
        <translation>encode LATDEG LATMIN LATSEC LATHEMI LONDEG LONMIN LONSEC LONHEMI
      the locator of a position; degrees 0 to 90 and 0 to 360, minutes and
      seconds 0 to 59; hemispheres N or S, E or O (W is O), or 0, 1 or -1
</translation>
    </message>
    <message>
        <source>locate LAT LON
      le locator et les degrés, minutes, secondes d&apos;une position en degrés
      décimaux (48.8566N 2.3522E, 72.7W ou 72.7O, ou signés : -33.9 -72.7) ou en
      D:M:S avec sa lettre ; décimales arrondies à cinq, comme dans la fenêtre
</source>
        <translation>locate LAT LON
      the locator and degrees, minutes, seconds of a position in decimal
      degrees (48.8566N 2.3522E, 72.7W or 72.7O, or signed: -33.9 -72.7) or
      D:M:S with its letter; decimals rounded to five, as the window does
</translation>
    </message>
    <message>
        <source>nmea [FILE | --gpsd gpsd://HOST[:PORT][/DEVICE] [--count N]] [--dest LOCATOR]
     [--stop S] [--rotation R] [--min-speed KMH] [--heading-source auto|course]
     [--declination D]
      une ligne par position RMC lue dans FILE (l&apos;entrée standard par défaut) ;
      avec --dest aussi le relèvement de la position vers LOCATOR, comme le
      donne bearing ; la route est le cap à partir de KMH (5 par défaut, 0 : dès
      qu&apos;elle est envoyée) ; avec auto (par défaut) un cap HDT, THS, HDG ou HDM
      récent l&apos;emporte, un cap magnétique corrigé de la déclinaison du RMC ou
      sinon de D (degrés, est +) ; --gpsd lit un démon gpsd jusqu&apos;à une
      interruption ou N positions écrites
</source>
        <translation>nmea [FILE | --gpsd gpsd://HOST[:PORT][/DEVICE] [--count N]] [--dest LOCATOR]
     [--stop S] [--rotation R] [--min-speed KMH] [--heading-source auto|course]
     [--declination D]
      one line per RMC fix read from FILE (default standard input); with
      --dest also the bearing from the fix to LOCATOR, as bearing gives it;
      the course is the heading from KMH on (default 5, 0: whenever sent);
      with auto (the default) a fresh HDT, THS, HDG or HDM heading wins, a
      magnetic one corrected by RMC&apos;s variation or else D (degrees, east +);
      --gpsd reads a gpsd daemon until interrupted or N fixes are printed
</translation>
    </message>
    <message>
        <source>point FROM TO --rotator TARGET [--long-path] [--heading H] [--stop S] [--rotation R]
      ce que donne bearing, puis tourne une fois le rotor vers l&apos;azimut
      relatif (l&apos;opposé avec --long-path) et ajoute &quot;commanded&quot; (l&apos;azimut
      envoyé, dans le repère du rotor) ; TARGET est rotctld://HOST[:PORT],
      hamlib:MODEL[:PATH][?TOKEN=VALUE&amp;..] ou un périphérique parallèle ou un
      fichier pour l&apos;octet (avec --stop et --rotation)
</source>
        <translation>point FROM TO --rotator TARGET [--long-path] [--heading H] [--stop S] [--rotation R]
      what bearing gives, then turns the rotator once towards the relative
      azimuth (the opposite one with --long-path) and adds &quot;commanded&quot; (the
      azimuth sent, in the rotator&apos;s own frame); TARGET is rotctld://HOST[:PORT],
      hamlib:MODEL[:PATH][?TOKEN=VALUE&amp;..] or a parallel device or file for the
      byte (with --stop and --rotation)
</translation>
    </message>
    <message>
        <source>position --rotator TARGET
      où pointe un rotor rotctld ou Hamlib, dans son propre repère
</source>
        <translation>position --rotator TARGET
      where a rotctld or Hamlib rotator points, in its own frame
</translation>
    </message>
    <message>
        <source>call CALLSIGN... [--file PATH]
      le pays de chaque indicatif d&apos;après le fichier des pays (cty.dat ; PATH,
      sinon celui du premier dossier de données, sinon celui de Debian) : entité,
      préfixe principal, continent, zones, position et décalage UTC (est
      positif), si une entrée exacte a décidé, et la date du fichier
</source>
        <translation>call CALLSIGN... [--file PATH]
      the country of each callsign from the country file (cty.dat; PATH, else
      the first data folder&apos;s, else Debian&apos;s): entity, main prefix, continent,
      zones, position and UTC offset (east positive), whether an exact entry
      decided, and the file&apos;s date
</translation>
    </message>
    <message>
        <source>card LOCATOR [--to LOCATOR] [--radius KM] [--heading H] [--size MM]
     [--at YYYY-MM-DDTHH:MM:SSZ | --at now] [-o FILE]
      la carte de [Compas] Carte en fichier EMF (sur la sortie standard par
      défaut) : le monde en projection azimutale équidistante autour de
      LOCATOR, avec le chemin vers --to ; rayon à partir de 500 km (le monde
      entier par défaut), tournée pour que le cap H soit en haut (0 par défaut),
      large de MM millimètres (200 par défaut) ; stations comme les prend
      bearing ; avec --at, la nuit et le crépuscule civil de cet instant
      ombrés et la ligne grise tracée
</source>
        <translation>card LOCATOR [--to LOCATOR] [--radius KM] [--heading H] [--size MM]
     [--at YYYY-MM-DDTHH:MM:SSZ | --at now] [-o FILE]
      the map card of [Compas] Carte as an EMF file (standard output by
      default): the world in the azimuthal-equidistant projection about
      LOCATOR, with the path to --to; radius from 500 km (default the whole
      world), turned so that heading H is up (default 0), MM millimetres wide
      (default 200); stations as bearing takes them; with --at, night and
      civil twilight of that moment shaded and the grey line drawn
</translation>
    </message>
    <message>
        <source>sun STATION [--date YYYY-MM-DD] [--at YYYY-MM-DDTHH:MM:SSZ | --at now]
      le Soleil à STATION (comme la prend bearing) : le premier lever et le
      premier coucher de cette date UTC (par défaut la date de --at ; null
      quand il tombe la veille ou le lendemain), jour ou nuit &quot;polar&quot; quand il
      n&apos;y a ni l&apos;un ni l&apos;autre, l&apos;aube et le crépuscule civils, nautiques et
      astronomiques, et l&apos;azimut et la hauteur du Soleil à --at (maintenant par
      défaut) ; heures en UTC
</source>
        <translation>sun STATION [--date YYYY-MM-DD] [--at YYYY-MM-DDTHH:MM:SSZ | --at now]
      the Sun at STATION (as bearing takes it): the first sunrise and sunset
      of that UTC date (default the date of --at; null when it falls on the
      next or previous date), &quot;polar&quot; day or night when there is neither,
      the civil, nautical and astronomical dawn and dusk, and the Sun&apos;s
      azimuth and elevation at --at (default now); times in UTC
</translation>
    </message>
    <message>
        <source>usage : orvalen-cli COMMANDE ARGUMENTS
        orvalen-cli --help | --version

Commandes :
</source>
        <translation>usage: orvalen-cli COMMAND ARGUMENTS
       orvalen-cli --help | --version

Commands:
</translation>
    </message>
    <message>
        <source>aucune commande donnée (voir orvalen-cli --help)</source>
        <translation>no command given (see orvalen-cli --help)</translation>
    </message>
    <message>
        <source>commande inconnue &apos;%1&apos; (voir orvalen-cli --help)</source>
        <translation>unknown command &apos;%1&apos; (see orvalen-cli --help)</translation>
    </message>
    <message>
        <source>valeur &apos;%1&apos; incorrecte pour --heading-source (auto ou course)</source>
        <translation>bad value &apos;%1&apos; for --heading-source (auto or course)</translation>
    </message>
    <message>
        <source>--gpsd lit un démon, pas un fichier</source>
        <translation>--gpsd reads from a daemon, not from a file</translation>
    </message>
    <message>
        <source>valeur &apos;%1&apos; incorrecte pour --gpsd (gpsd://HOST[:PORT][/DEVICE])</source>
        <translation>bad value &apos;%1&apos; for --gpsd (gpsd://HOST[:PORT][/DEVICE])</translation>
    </message>
    <message>
        <source>machine inconnue</source>
        <translation>unknown host</translation>
    </message>
    <message>
        <source>orvalen-cli : gpsd injoignable à %1 : %2</source>
        <translation>orvalen-cli: cannot reach gpsd at %1: %2</translation>
    </message>
    <message>
        <source>orvalen-cli : gpsd a fermé la connexion
</source>
        <translation>orvalen-cli: gpsd closed the connection
</translation>
    </message>
    <message>
        <source>impossible de lire &apos;%1&apos; : %2</source>
        <translation>cannot read &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>échec de la lecture : %1</source>
        <translation>read failed: %1</translation>
    </message>
    <message>
        <source>%1 prend --rotator TARGET (voir orvalen-cli --help)</source>
        <translation>%1 takes --rotator TARGET (see orvalen-cli --help)</translation>
    </message>
    <message>
        <source>point demande --rotator TARGET (voir orvalen-cli --help)</source>
        <translation>point needs --rotator TARGET (see orvalen-cli --help)</translation>
    </message>
    <message>
        <source>Les deux stations sont confondues : aucun azimut à commander.
</source>
        <translation>The two stations are the same: no azimuth to command.
</translation>
    </message>
    <message>
        <source>sun prend une STATION (voir orvalen-cli --help)</source>
        <translation>sun takes a STATION (see orvalen-cli --help)</translation>
    </message>
    <message>
        <source>orvalen-cli : %1</source>
        <translation>orvalen-cli: %1</translation>
    </message>
    <message>
        <source>position &apos;%1&apos; incorrecte : D:M:S{N|S},D:M:S{E|O|W} ou degrés décimaux comme 48.6459N,2.0417E attendus</source>
        <translation>bad position &apos;%1&apos;: expected D:M:S{N|S},D:M:S{E|O|W} or decimal degrees such as 48.6459N,2.0417E</translation>
    </message>
    <message>
        <source>bearing FROM TO [--heading H] [--stop S] [--rotation R] [--km | --mi]
      la distance, l&apos;azimut vrai (le cap orthodromique depuis FROM), l&apos;azimut
      relatif, l&apos;azimut inverse (le cap de TO vers FROM) et l&apos;octet du rotor ;
      une station est un locator ou LAT,LON, chacun comme le prend locate
      (48:38:45N,2:2:30E ou 48.6459N,2.0417E) ; cap H de 0 à 360 (0 par
      défaut), butée S de 0 à 359 (180 par défaut), sens R 1 inverse ou 0
      horaire (1 par défaut) ; long_path fait l&apos;autre tour du grand cercle ;
      distances en km (par défaut) ou en milles avec --mi
</source>
        <translation>bearing FROM TO [--heading H] [--stop S] [--rotation R] [--km | --mi]
      distance, the true azimuth (the great-circle heading from FROM),
      the relative azimuth, the reverse azimuth (the heading from TO back to
      FROM) and the rotator byte; a station is a locator or LAT,LON, each
      as locate takes it (48:38:45N,2:2:30E or 48.6459N,2.0417E); heading
      H 0 to 360 (default 0), end stop S 0 to 359 (default 180), rotation
      R 1 inverse or 0 clockwise (default 1); long_path is the other way
      round the great circle; distances in km (default) or with --mi in miles
</translation>
    </message>
    <message>
        <source>track TARGET --from STATION [--at YYYY-MM-DDTHH:MM:SSZ | --at now] [--tle FILE]
      [--height M] [--rotator TARGET [--heading H]]
      où se trouve TARGET dans le ciel de STATION (comme la prend bearing, à M
      mètres au-dessus de l&apos;ellipsoïde WGS84, 0 par défaut) : moon, sun, ou un
      satellite du fichier d&apos;éléments (satellites.tle des dossiers de données par
      défaut) par son nom ou son numéro de catalogue ; azimut et hauteur (degrés,
      sans réfraction), distance et vitesse radiale (km, km/s ; positive quand il
      s&apos;éloigne), le prochain lever et coucher de la Lune, l&apos;époque des éléments
      d&apos;un satellite et s&apos;ils ont plus de 14 jours ; --rotator tourne une fois un
      rotor rotctld ou Hamlib vers la cible tant qu&apos;elle est au-dessus de
      l&apos;horizon (l&apos;azimut relatif au cap H, la hauteur aussi sur un rotor qui a
      cet axe) et ajoute &quot;commanded&quot;
</source>
        <translation>track TARGET --from STATION [--at YYYY-MM-DDTHH:MM:SSZ | --at now] [--tle FILE]
      [--height M] [--rotator TARGET [--heading H]]
      where TARGET stands in the sky of STATION (as bearing takes it, M metres
      above the WGS84 ellipsoid, default 0): moon, sun, or a satellite of the
      element file (default satellites.tle in the data folders) by name or
      catalogue number; azimuth and elevation (degrees, no refraction), range
      and range rate (km, km/s; positive receding), the Moon&apos;s next rise and
      set, a satellite&apos;s element epoch and whether it is older than 14 days;
      --rotator turns a rotctld or Hamlib rotator once towards it while it is
      above the horizon (the azimuth relative to heading H, the elevation too
      on a rotator that has the axis) and adds &quot;commanded&quot;
</translation>
    </message>
    <message>
        <source>passes SATELLITE --from STATION [--at T] [--hours H] [--min-elevation E]
       [--azimuth-range MIN:MAX] [--elevation-max 90|180] [--tle FILE] [--height M]
      une ligne par passage dans les H heures qui viennent (24 par défaut)
      au-dessus de E degrés (0 par défaut) : début, point culminant et fin avec
      leurs azimuts et hauteurs ; avec la course d&apos;un rotor (azimuts de MIN à
      MAX dans son repère, 0:360 par défaut ; hauteur jusqu&apos;à 90 ou 180), les
      points comme il les suit : du côté de la butée qui garde tout le passage,
      retourné (azimut + 180, hauteur 180 - e) quand seul ce côté le garde,
      &quot;fits&quot; faux quand aucun ne le garde
</source>
        <translation>passes SATELLITE --from STATION [--at T] [--hours H] [--min-elevation E]
       [--azimuth-range MIN:MAX] [--elevation-max 90|180] [--tle FILE] [--height M]
      one line per pass over the next H hours (default 24) above E degrees
      (default 0): start, highest point and end with their azimuths and
      elevations; with a rotator&apos;s ranges (azimuths MIN to MAX in its own
      frame, default 0:360; elevation up to 90 or 180), the points as it flies
      them: on the side of the stop that holds the whole pass, flipped
      (azimuth + 180, elevation 180 - e) when only that holds it, &quot;fits&quot;
      false when none does
</translation>
    </message>
    <message>
        <source>
Les nombres sont écrits avec un point. Code de sortie : 0 fait, 1 un locator,
un indicatif, un rotor ou une cible du ciel refusé, un démon gpsd injoignable
ou parti, ou un fichier de carte non écrit (son message sur la sortie
d&apos;erreur), 2 un argument incorrect.
</source>
        <translation>
Numbers are written with a full stop. Exit status: 0 done, 1 a locator,
a callsign, a rotator or a sky target refused, a gpsd daemon not reached or gone, or a card file
not written (its message on standard error), 2 a bad argument.
</translation>
    </message>
    <message>
        <source>Le fichier %1 est introuvable : point écrit l&apos;octet dans un fichier ou un périphérique qui existe déjà.
</source>
        <translation>The file %1 does not exist: point writes the byte to a file or a device that exists already.
</translation>
    </message>
    <message>
        <source>%1 prend une TARGET et --from STATION (voir orvalen-cli --help)</source>
        <translation>%1 takes a TARGET and --from STATION (see orvalen-cli --help)</translation>
    </message>
    <message>
        <source>orvalen-cli : impossible de lire le fichier d&apos;éléments &apos;%1&apos;
</source>
        <translation>orvalen-cli: cannot read the element file &apos;%1&apos;
</translation>
    </message>
    <message>
        <source>orvalen-cli : le fichier d&apos;éléments &apos;%1&apos; est trop grand
</source>
        <translation>orvalen-cli: the element file &apos;%1&apos; is too large
</translation>
    </message>
    <message>
        <source>orvalen-cli : aucun jeu d&apos;éléments pour &apos;%1&apos; dans &apos;%2&apos;
</source>
        <translation>orvalen-cli: no element set for &apos;%1&apos; in &apos;%2&apos;
</translation>
    </message>
    <message>
        <source>orvalen-cli : le modèle d&apos;orbite refuse &apos;%1&apos; à cet instant (éléments périmés ou mal formés)
</source>
        <translation>orvalen-cli: the orbit model refuses &apos;%1&apos; at that time (decayed or malformed elements)
</translation>
    </message>
    <message>
        <source>orvalen-cli : track ne commande qu&apos;un rotor rotctld ou Hamlib
</source>
        <translation>orvalen-cli: track drives a rotctld or Hamlib rotator only
</translation>
    </message>
    <message>
        <source>passes prend un satellite ; track donne le lever et le coucher de la Lune</source>
        <translation>passes takes a satellite; track gives the Moon&apos;s rise and set</translation>
    </message>
    <message>
        <source>park --rotator TARGET [--azimuth A [--stop S] [--rotation R]]
      envoie un rotor rotctld ou Hamlib à sa position de repos ; avec --azimuth,
      plutôt à l&apos;azimut A (de 0 à 359) dans le repère du rotor, que prend aussi
      l&apos;octet d&apos;un périphérique parallèle (avec --stop et --rotation)
</source>
        <translation>park --rotator TARGET [--azimuth A [--stop S] [--rotation R]]
      sends a rotctld or Hamlib rotator to its park position; with --azimuth,
      to azimuth A (0 to 359) in the rotator&apos;s own frame instead, which a
      parallel device&apos;s byte also takes (with --stop and --rotation)
</translation>
    </message>
    <message>
        <source>stop --rotator TARGET
      arrête un rotor rotctld ou Hamlib là où il est ; un périphérique parallèle
      n&apos;a pas d&apos;arrêt (code de sortie 2)
</source>
        <translation>stop --rotator TARGET
      stops a rotctld or Hamlib rotator where it stands; a parallel device
      has no stop (exit status 2)
</translation>
    </message>
    <message>
        <source>%1 prend --rotator TARGET [--azimuth A] : argument inattendu &apos;%2&apos;</source>
        <translation>%1 takes --rotator TARGET [--azimuth A]: unexpected argument &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1 prend --rotator TARGET : argument inattendu &apos;%2&apos;</source>
        <translation>%1 takes --rotator TARGET: unexpected argument &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Le rotateur %1 (octet d&apos;un port parallèle) %2</source>
        <translation>The rotator %1 (a parallel port&apos;s byte) %2</translation>
    </message>
    <message>
        <source>n&apos;a pas de position de parking.</source>
        <translation>has no park position.</translation>
    </message>
    <message>
        <source>ne peut pas être arrêté : il n&apos;a pas de commande d&apos;arrêt.</source>
        <translation>cannot be stopped: it has no stop command.</translation>
    </message>
    <message>
        <source>ne donne pas sa position.</source>
        <translation>does not report its position.</translation>
    </message>
    <message>
        <source>ligne 1 d&apos;éléments sans sa ligne 2</source>
        <translation>element line 1 without its line 2</translation>
    </message>
    <message>
        <source>ligne 2 d&apos;éléments sans sa ligne 1</source>
        <translation>element line 2 without its line 1</translation>
    </message>
    <message>
        <source>ligne d&apos;éléments de moins de 69 colonnes</source>
        <translation>element line shorter than 69 columns</translation>
    </message>
    <message>
        <source>le chiffre de contrôle ne correspond pas</source>
        <translation>checksum digit does not match</translation>
    </message>
    <message>
        <source>champ mal formé</source>
        <translation>malformed field</translation>
    </message>
    <message>
        <source>les deux lignes nomment des objets différents</source>
        <translation>the two lines name different objects</translation>
    </message>
    <message>
        <source>heures de début, de fin et pas mal formées</source>
        <translation>start, stop and step times malformed</translation>
    </message>
    <message>
        <source>ligne %1, colonne %2</source>
        <translation>line %1, column %2</translation>
    </message>
    <message>
        <source>ligne %1</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>%1 : %2 ; jeu ignoré</source>
        <translation>%1: %2; set skipped</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>usage : orvalen-cli %1</source>
        <translation>usage: orvalen-cli %1</translation>
    </message>
    <message>
        <source>orvalen-cli : 1 ligne non décodée (phrase d&apos;un autre type, position non valide ou ligne abîmée)
</source>
        <translation>orvalen-cli: 1 line was not decoded (another sentence type, a void fix or a damaged line)
</translation>
    </message>
    <message>
        <source>orvalen-cli : %1 lignes non décodées (phrases d&apos;autres types, positions non valides, lignes abîmées)
</source>
        <translation>orvalen-cli: %1 lines were not decoded (other sentence types, void fixes, damaged lines)
</translation>
    </message>
</context>
</TS>
