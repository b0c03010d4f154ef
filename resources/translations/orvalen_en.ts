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
        <translation>Relat&amp;ive azimuth:</translation>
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

Le compas s&apos;affiche sans image.</source>
        <translation>%1: %2.

The compass is shown without a picture.</translation>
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
        <translation>Go to a&amp;zimuth:</translation>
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
        <source>Le QRA doit avoir une longueur de 6 caractères</source>
        <translation>The QRA must be 6 characters long</translation>
    </message>
    <message>
        <source>Le QRA doit être de la forme AANNAA</source>
        <translation>The QRA must have the form AANNAA</translation>
    </message>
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
</context>
</TS>
